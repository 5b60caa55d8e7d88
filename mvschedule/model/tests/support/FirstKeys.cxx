// A fresh program that draws its first key and random name at once, as a list that makes its first
// item does, and prints them: two runs must differ.
#include <cstdio>

#include "mvschedule/model/common/Globals.h"

int main() {
  const qint32 key = Globals::GetRandomNumber();
  const QString name = Globals::RandomString(20);
  std::printf("%d %s\n", key, name.toLatin1().constData());
  return 0;
}
