#include "mvschedule/model/common/SharedTexts.h"

#include <array>
#include <cstring>
#include <utility>

#include "mvschedule/model/common/ShortTextHash.h"

namespace {

// A small table with one text per slot, two slots to each hash (so that two texts a file
// alternates between, which hash alike, are both kept): a text that comes back while one of its
// slots still holds it is shared; another one takes the place of the one used longer ago.
struct Table {
  static constexpr std::size_t kSlots = 512;  // a power of two
  static constexpr std::size_t kLongest = 46;  // longer texts are rarely repeated names
  struct Slot {
    quint8 size = 0;
    char bytes[kLongest];
    QString text;
  };
  std::array<Slot, kSlots> entries;
};

// Trivial, so that a call reaches it without a check for its first use on the thread; the table
// lives only while a scope does, and a scope never outlives its thread.
struct State {
  int depth = 0;
  Table* table = nullptr;
};
thread_local State state;

}  // namespace

SharedTexts::SharedTexts() {
  if (state.depth++ == 0 && !state.table) state.table = new Table;
}

SharedTexts::~SharedTexts() {
  if (--state.depth == 0) {
    delete state.table;
    state.table = nullptr;
  }
}

QString SharedTexts::text(QUtf8StringView utf8) {
  const auto n = static_cast<std::size_t>(utf8.size());
  if (n == 0 || n > Table::kLongest) return QString::fromUtf8(utf8.data(), utf8.size());
  Table* const table = state.table;
  if (!table) return QString::fromUtf8(utf8.data(), utf8.size());
  const std::size_t at = mv::shortTextHash(utf8.data(), n) & (Table::kSlots - 2);
  Table::Slot& recent = table->entries[at];
  Table::Slot& older = table->entries[at + 1];
  const auto holds = [&](const Table::Slot& slot) {
    return slot.size == n && std::memcmp(slot.bytes, utf8.data(), n) == 0;
  };
  if (holds(recent)) return recent.text;
  std::swap(recent, older);
  if (!holds(recent)) {
    recent.text = QString::fromUtf8(utf8.data(), utf8.size());
    recent.size = static_cast<quint8>(n);
    std::memcpy(recent.bytes, utf8.data(), n);
  }
  return recent.text;
}
