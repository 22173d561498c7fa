#pragma once
#include <chrono>
#include <string>

namespace Pelloran {

// A date as the daily puzzle's texts show it (string key "ui_daily_date": year, month, day).
std::string DailyDateText(std::chrono::year_month_day date);
// A month with its year (string key "ui_daily_month": year, month).
std::string DailyMonthText(std::chrono::year_month month);

}  // namespace Pelloran
