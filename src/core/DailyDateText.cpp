/*
 * Fills the string table's date patterns with plain decimal numbers, without leading zeros: 5
 * March 2024 gives "2024", "3" and "5". The arguments go in year first, so a pattern must count
 * them in that order.
 */
#include "core/DailyDateText.h"

#include "core/StringManager.h"

namespace Pelloran {

using Mivaro::StringManager;

std::string DailyDateText(std::chrono::year_month_day date) {
    return StringManager::FormatArgs(StringManager::Find("ui_daily_date"),
                                     {std::to_string(int(date.year())), std::to_string(unsigned(date.month())),
                                      std::to_string(unsigned(date.day()))});
}

std::string DailyMonthText(std::chrono::year_month month) {
    return StringManager::FormatArgs(StringManager::Find("ui_daily_month"),
                                     {std::to_string(int(month.year())), std::to_string(unsigned(month.month()))});
}

}  // namespace Pelloran
