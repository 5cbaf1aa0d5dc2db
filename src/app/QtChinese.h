#pragma once

// Qt's own dialogs and buttons (file dialogs, OK and Cancel) in Chinese, as
// the rest of the program speaks.

class QCoreApplication;

// Loads Qt's zh_CN translations into the application; false when they are
// not installed, and Qt's texts stay English.
bool InstallQtChinese(QCoreApplication& app);
