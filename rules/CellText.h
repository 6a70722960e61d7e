#pragma once

#include <string>

// A crossing as the tools' lines and the brain protocol write it: the column,
// a comma and the row, both counted from 0 ("9,9").
std::string CellText(int nCol, int nRow);

// A crossing as the window labels it: the column letter from A at the
// left, then the row number from 1 at the top ("J10"). No letter is left
// out, so the 19 columns run from A to S.
std::string CellName(int nCol, int nRow);
char ColumnLetter(int nCol);
