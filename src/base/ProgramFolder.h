#pragma once

// Where the program keeps its database, bell sound and pictures.

#include <QString>

inline const QString DbFileName = QStringLiteral("KAVODB.mdb");

// $KAVO_HOME when set, else the folder of the executable; an installed copy
// whose folder the user cannot write keeps its files in the user's data
// folder, seeded once from the installed ones.
QString ProgramFolder();
