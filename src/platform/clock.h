#pragma once

#include <string>

struct TLocalTime {
    int Year = 0;
    int Month = 0;
    int Day = 0;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int Millisecond = 0;
};

TLocalTime LocalNow();

// "yyyy/mm/dd hh:mm:ss", the log's stamp.
std::string FormatLogStamp(const TLocalTime& t);
// "yyyymmddhhmmss_zzz_", the backup file-name stamp.
std::string FormatBackupStamp(const TLocalTime& t);
