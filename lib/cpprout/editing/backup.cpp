#include "cpprout/editing/backup.h"

#include <algorithm>
#include <cstdio>

#include "platform/loops.h"

std::time_t systemclock() { return std::time(nullptr); }

int32_t nextbackupset(int32_t alternation) { return alternation + 1 >= 2 ? 0 : alternation + 1; }

std::string backupname(const std::string& base, int32_t set) { return base + (set == 0 ? "_1" : "_2"); }

int32_t startbackuptimer(int32_t minutes, void (*proc)()) {
  platform::starttimer(kBackupTimer, minutes * 60000, proc);
  return platform::timerrunning(kBackupTimer) ? kBackupTimer : 0;
}

void stopbackuptimer(int32_t& timerid) {
  if (timerid != 0) platform::killtimer(timerid);
  timerid = 0;
}

std::string backupdatetext(std::time_t t) {
  static const char* const days[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const months[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::tm tm{};
  if (!localtime_r(&t, &tm)) return std::string();
  char text[64];
  std::snprintf(text, sizeof text, "%.3s %.3s%3d %.2d:%.2d:%.2d %d\n", days[std::clamp(tm.tm_wday, 0, 6)],
                months[std::clamp(tm.tm_mon, 0, 11)], tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                1900 + tm.tm_year);
  return text;
}
