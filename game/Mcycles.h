#pragma once

#include <QLocale>
#include <QString>
#include <cstdint>

// A cycle total in millions, with two decimals, the locale's decimal separator and no
// thousands separator.
QString TexteMcycles(std::int64_t cycles, const QLocale& locale = QLocale());
