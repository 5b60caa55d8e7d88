#pragma once

#include <malloc.h>

#include <QApplication>

// Shared by the benchmark programs (bench/<subsystem>/ include it from here).

// The application widgets need, made once for the whole run. Never destroyed: Qt's own globals
// are gone by the time static objects die.
inline QApplication& benchApplication() {
  static int argc = 1;
  static char name[] = "bench";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static auto* app = new QApplication(argc, argv);
  return *app;
}

// Page faults are slow on the machines these run on, and glibc hands freed memory back to the
// system by block size: left alone, a large run pays for fresh pages on every iteration while a
// small run reuses its own, and the ratio of the two would measure the allocator. Freed memory
// stays in the process while the benchmarks run; blocks too large for the heap's reuse (a whole
// document's text) come from the heap as well instead of fresh mappings.
inline void keepFreedMemory() {
  static const bool kept = [] {
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
    return true;
  }();
  (void)kept;
}
