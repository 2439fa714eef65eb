// The Windows ANSI code page (1252) the game stores names in, as the one
// table every front-end converts by: the code points of bytes 0x80 to 0x9F,
// 0 where the code page defines none. Bytes 0x20 to 0x7E and 0xA0 to 0xFF are
// the code points of the same value. The page's script is given this table
// when it is put together.
#pragma once

#include <cstdint>

namespace codepage {

constexpr std::uint16_t HighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

}  // namespace codepage
