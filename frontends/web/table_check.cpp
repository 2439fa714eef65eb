// "Load VORN.DAT...": a table the player offers is judged by the game's own
// reading of VORN.DAT, from the offered bytes alone: nothing is read from the
// storage or written to it, and the table in memory is kept as it was. Only
// the page calls it; the page stores an accepted table and starts the game
// anew with it.
#include <emscripten.h>

#include "seam/game_entry.h"

namespace {

// As much as the page hands over; the loader reads less of any file.
constexpr int OfferRoom = 65536;
char Offered[OfferRoom];

}  // namespace

// Where the page writes the offered bytes, and how many fit.
extern "C" EMSCRIPTEN_KEEPALIVE char* OfferedTableBytes() { return Offered; }
extern "C" EMSCRIPTEN_KEEPALIVE int OfferedTableRoom() { return OfferRoom; }

// 1 when the start-up would load the offered `length` bytes as they are, 0
// when it would call them damaged.
extern "C" EMSCRIPTEN_KEEPALIVE int CheckOfferedTable(int length) {
    if (length < 0 || length > OfferRoom) return 0;
    return CheckHighScoreTable(Offered, length);
}
