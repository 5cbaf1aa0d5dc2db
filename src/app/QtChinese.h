#pragma once

// Qt's own dialogs and buttons (file dialogs, OK and Cancel) in Chinese, as
// the rest of the program speaks.

class QCoreApplication;
class QTranslator;

// Loads Qt's zh_CN translations into the application: the translator, owned
// by the application, or nullptr when they are not installed and Qt's texts
// stay English.
QTranslator* InstallQtChinese(QCoreApplication& app);
