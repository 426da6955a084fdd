/*
 * Formats cycle counts as millions, two decimals, no group separators.
 */
#include "game/Mcycles.h"

QString TexteMcycles(std::int64_t cycles, const QLocale& locale) {
  QLocale format = locale;
  format.setNumberOptions(QLocale::OmitGroupSeparator);
  return format.toString(static_cast<double>(cycles) * 0.000001, 'f', 2);
}
