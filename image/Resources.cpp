/*
 * Maps a picture id to its built-in block and byte size, handing out a pointer without copying the
 * pixels.
 */
#include "image/Resources.h"

#include "image/BuiltinImages.h"

BitResource FindBitResource(int id) {
    switch (id & 0xFFFF) {
        case IDB_BOARD:
            return {g_rawBoard, sizeof g_rawBoard};
        case IDB_WHITE_STONE:
            return {g_rawWhiteStone, sizeof g_rawWhiteStone};
        case IDB_BLACK_STONE:
            return {g_rawBlackStone, sizeof g_rawBlackStone};
        default:
            return {};
    }
}
