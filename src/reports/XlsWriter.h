#pragma once

// The sheet as an Excel 97-2003 workbook (.xls): one worksheet in a compound
// file, with its pictures, readable where no newer spreadsheet program is.

#include "reports/Sheet.h"

#include <QByteArray>

// The whole file. What the format cannot hold is left out rather than
// refused: cells, merges and pictures beyond row 65536 or column 256,
// pictures that are not PNG or have no size, text beyond 32767 characters.
// A number that is not finite leaves its cell empty. Characters a sheet name
// may not hold become "_", and the name is cut to 31 characters.
QByteArray XlsBytes(const TSheet& sheet);
