/*
 * Loads Qt's qtbase translation for Chinese (China) from Qt's translations directory and installs
 * it, whatever the system locale. When loading fails, the translator is deleted and nullptr is
 * returned.
 */
#include "app/QtChinese.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace Qt::StringLiterals;

QTranslator* InstallQtChinese(QCoreApplication& app)
{
    // Chinese whatever the desktop's language: the program is made for it.
    auto* translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), u"qtbase"_s, u"_"_s,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}
