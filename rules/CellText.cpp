/*
 * Turns column and row numbers counted from 0 into text; the labelled form adds 1 to the row.
 */
#include "rules/CellText.h"

std::string CellText(int nCol, int nRow) {
    return std::to_string(nCol) + "," + std::to_string(nRow);
}

char ColumnLetter(int nCol) {
    return static_cast<char>('A' + nCol);
}

std::string CellName(int nCol, int nRow) {
    return ColumnLetter(nCol) + std::to_string(nRow + 1);
}
