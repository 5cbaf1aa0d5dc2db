#pragma once

// Paints the objects of a label: on the designer's surface at designer
// pixels, and on paper (a printer, its preview, a PDF) at the device's dots.
// Pictures are read once per painter; a missing one is noted once, never
// shown in a box from here, and the objects after it are still painted.

#include "labels/LabelCode.h"
#include "labels/LabelTemplate.h"

#include <QDate>
#include <QHash>
#include <QImage>
#include <QSet>
#include <QStringList>

class QPainter;

class TLabelPainter final {
public:
    // pictureFolder: where the pictures' file names are looked up;
    // today: the date date objects print.
    TLabelPainter(QString pictureFolder, QDate today);

    // The designer's surface (a device of DesignPpi): every object in list
    // order with the selected one outlined. Texts, fields and dates take the
    // size of the text they show: objects' right and bottom edges follow.
    // Fields show the first data row.
    void PaintDesign(QPainter& p, QList<TLabelObject>& objects, const QStringList& firstRow, int selected);
    // One label for row on a device of dpi dots per inch, its corner at
    // originMm.
    void PaintLabel(QPainter& p, const QList<TLabelObject>& objects, const QStringList& row, double dpi,
                    QPoint originMm);

    // The text a text, field or date object shows for row: a field's cell,
    // or its own content when the cell is blank or it names no field.
    QString ShownText(const TLabelObject& object, const QStringList& row) const;
    // The text a code encodes for row: the cell of the field it names (empty
    // when blank: no code), else its content.
    static QString CodeText(const TLabelObject& object, const QStringList& row);
    // The code for an object and a text, made once per text.
    const TLabelCode& Code(int kind, const QString& text);
    // Why a code of some row cannot be printed ("第 3 个标签：..."), or empty.
    QString CodeRefusal(const QList<TLabelObject>& objects, const QList<QStringList>& rows);

    // Picture files not found since the last call, each once in the painter's life.
    QStringList TakeMissing();
    QString PicturePath(const QString& name) const;
    QString DateText() const;

private:
    // Nothing when the file is missing or unreadable.
    const QImage* Picture(const QString& name);
    QFont Font(int points) const;

    QString m_folder;
    QDate m_today;
    QHash<QString, QImage> m_pictures; // null images for missing files
    QSet<QString> m_noted;
    QStringList m_missing;
    QHash<QString, TLabelCode> m_codes;
};
