/*
 * Draws label objects in two ways: in the designer, around the objects' stored positions with
 * outlines and placeholders, and when printing, once per data row in device dots. Barcodes are
 * cached by kind and text and pictures by name, so repeated labels reuse them, and a failed make
 * or load is cached as well. Each missing picture is recorded once for TakeMissing. CodeRefusal
 * lets a caller find, before printing, the first row whose code text cannot be encoded.
 */
#include "labels/LabelPainter.h"

#include "labels/LabelRows.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>

using namespace Qt::StringLiterals;

TLabelPainter::TLabelPainter(QString pictureFolder, QDate today) : m_folder(std::move(pictureFolder)), m_today(today)
{
}

QString TLabelPainter::DateText() const
{
    // The system's short date; a system without a locale (C) gets the Chinese one the program speaks.
    const QLocale system = QLocale::system();
    // A system reporting the C language gets the Chinese short date; any other locale's own short
    // date is used as it is.
    const QLocale locale = system.language() == QLocale::C ? QLocale(QLocale::Chinese, QLocale::China) : system;
    return locale.toString(m_today, QLocale::ShortFormat);
}

QString TLabelPainter::ShownText(const TLabelObject& o, const QStringList& row) const
{
    switch (o.Kind) {
    case LabelKind::Field: {
        // A field with no value in the row shows its own content, so the label still shows which
        // field it is.
        const QString value = LabelRows::FieldValue(o.Content, row);
        return value.isEmpty() ? o.Content : value;
    }
    case LabelKind::Date:
        return DateText();
    default:
        return o.Content;
    }
}

QString TLabelPainter::CodeText(const TLabelObject& o, const QStringList& row)
{
    // Content naming a field column gives that column's value in the row, which may be empty. Any
    // other content is encoded literally.
    return LabelRows::FieldColumn(o.Content) >= 0 ? LabelRows::FieldValue(o.Content, row) : o.Content;
}

const TLabelCode& TLabelPainter::Code(int kind, const QString& text)
{
    // The key joins the kind number and the text with a bar, so the same text as a barcode and as
    // a QR code stays apart. Failed results are cached too, so each error is computed once.
    const QString key = QString::number(kind) + u'|' + text;
    auto it = m_codes.constFind(key);
    if (it == m_codes.constEnd())
        it = m_codes.insert(key, TLabelCode::Make(kind, text));
    return *it;
}

// Tries every code object against every row and returns the first failure, naming the label by its
// 1-based row number. Empty texts are skipped, as printing skips them.
QString TLabelPainter::CodeRefusal(const QList<TLabelObject>& objects, const QList<QStringList>& rows)
{
    for (const TLabelObject& o : objects) {
        if (!TLabelObject::IsCode(o.Kind))
            continue;
        for (qsizetype r = 0; r < rows.size(); ++r) {
            const QString text = CodeText(o, rows[r]);
            if (text.isEmpty())
                continue;
            const TLabelCode& code = Code(o.Kind, text);
            if (!code.IsValid())
                return u"第 %1 个标签：%2"_s.arg(r + 1).arg(code.Error());
        }
    }
    return {};
}

QString TLabelPainter::PicturePath(const QString& name) const
{
    return QDir(m_folder).filePath(name);
}

const QImage* TLabelPainter::Picture(const QString& name)
{
    auto it = m_pictures.constFind(name);
    if (it == m_pictures.constEnd())
        it = m_pictures.insert(name, QImage(PicturePath(name)));
    if (!it->isNull())
        return &*it;
    // m_noted keeps each name reported once, even after TakeMissing has emptied the list.
    if (!m_noted.contains(name)) {
        m_noted.insert(name);
        m_missing.append(name);
    }
    return nullptr;
}

QStringList TLabelPainter::TakeMissing()
{
    // Hands over the names gathered so far and starts a new, empty list.
    return std::exchange(m_missing, {});
}

QFont TLabelPainter::Font(int points) const
{
    QFont font = QGuiApplication::font();
    // Never below 1 point: a stored size of 0 or less becomes 1.
    font.setPointSize(std::max(1, points));
    return font;
}

// Besides drawing, this writes Right and Bottom of every text-like object back into objects, so
// hit-testing matches what is shown for the first row.
void TLabelPainter::PaintDesign(QPainter& p, QList<TLabelObject>& objects, const QStringList& firstRow, int selected)
{
    p.save();
    p.setPen(QPen(Qt::black, 0));
    p.setBrush(Qt::NoBrush);
    for (TLabelObject& o : objects) {
        p.setFont(Font(o.FontSize));
        const QFontMetrics fm = p.fontMetrics();
        switch (o.Kind) {
        case LabelKind::Text:
        case LabelKind::Field:
        case LabelKind::Date: {
            // The outline follows what is shown, so that a click on the text selects it.
            const QString text = ShownText(o, firstRow);
            // For example, Left 10 with text 50 units wide and a font 14 high gives Right 60 and
            // Bottom Top + 14.
            o.Right = o.Left + fm.horizontalAdvance(text);
            o.Bottom = o.Top + fm.height();
            p.drawText(QPoint(o.Left, o.Top + fm.ascent()), text);
            break;
        }
        case LabelKind::Picture: {
            p.drawRect(o.Rect());
            // Content "图片" means no picture has been chosen yet; the word itself is drawn inside
            // the frame.
            if (o.Content == u"图片"_s) {
                p.drawText(QPoint(o.Left + 1, o.Top + 1 + fm.ascent()), o.Content);
            } else if (const QImage* picture = Picture(o.Content)) {
                p.drawImage(o.Rect(), *picture);
            } else {
                // A chosen picture that cannot be loaded is crossed out in red.
                p.save();
                p.setPen(QPen(Qt::red, 0));
                p.drawLine(o.Rect().topLeft(), o.Rect().bottomRight());
                p.drawLine(o.Rect().bottomLeft(), o.Rect().topRight());
                p.restore();
            }
            break;
        }
        case LabelKind::Code128:
        case LabelKind::QrCode: {
            const QString text = CodeText(o, firstRow);
            const TLabelCode* code = text.isEmpty() ? nullptr : &Code(o.Kind, text);
            if (code && code->IsValid()) {
                code->Paint(p, o.Rect());
            } else {
                // No data yet, or text the code cannot carry: a grey box naming it.
                p.save();
                // Red when text exists but the code refused it; grey when there is no text yet.
                p.setPen(QPen(code ? Qt::red : Qt::gray, 0, Qt::DashLine));
                p.drawRect(o.Rect());
                p.drawText(o.Rect(), Qt::AlignCenter | Qt::TextWordWrap,
                           (o.Kind == LabelKind::QrCode ? u"二维码 "_s : u"条形码 "_s) + o.Content);
                p.restore();
            }
            break;
        }
        default:
            break;
        }
    }
    // A selected index outside the list, such as -1, draws no outline.
    if (selected >= 0 && selected < objects.size()) {
        p.setPen(QPen(Qt::red, 0, Qt::DotLine));
        p.drawRect(objects[selected].Rect());
    }
    p.restore();
}

void TLabelPainter::PaintLabel(QPainter& p, const QList<TLabelObject>& objects, const QStringList& row, double dpi,
                               QPoint originMm)
{
    for (const TLabelObject& o : objects) {
        const QRect r = DotRect(o, dpi, originMm);
        switch (o.Kind) {
        case LabelKind::Text:
        case LabelKind::Field:
        case LabelKind::Date: {
            // Texts are placed by their top-left corner; their stored size is the screen's.
            p.setFont(Font(o.FontSize));
            p.drawText(QPoint(r.left(), r.top() + p.fontMetrics().ascent()), ShownText(o, row));
            break;
        }
        case LabelKind::Picture:
            if (o.Content == u"图片"_s) {
                p.setFont(Font(o.FontSize));
                p.drawText(QPoint(r.left() + 1, r.top() + 1 + p.fontMetrics().ascent()), o.Content);
            } else if (const QImage* picture = Picture(o.Content)) {
                p.drawImage(r, *picture);
            }
            break;
        case LabelKind::Code128:
        case LabelKind::QrCode: {
            const QString text = CodeText(o, row);
            // A code with empty text is left off this label rather than shown as an error.
            if (!text.isEmpty())
                Code(o.Kind, text).Paint(p, r);
            break;
        }
        default:
            break;
        }
    }
}
