/*
 * Turns label text into a Code 128 barcode or a QR code using zint's vector output. The dark
 * modules are kept as one filled QPainterPath together with the symbol's size. Make checks the
 * text first: empty text, and non-printable-ASCII text for Code 128, leave a message for the user
 * instead of shapes. A zint failure does the same with zint's own error text. Paint scales the
 * stored path into a target rectangle.
 */
#include "labels/LabelCode.h"

#include "labels/LabelTemplate.h"

#include <QPainter>
#include <QPolygonF>

#include <zint.h>

#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Frees the zint symbol on every return path out of Make.
struct TSymbolDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

// Printable ASCII only: zint would take Latin-1 through FNC4, which
// scanners read in different ways.
bool IsCode128Text(const QString& text)
{
    // For example, "AB-12" passes, while a tab (0x09) or "é" (0xE9) makes the text refused.
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    return true;
}

} // namespace

TLabelCode TLabelCode::Make(int kind, const QString& text)
{
    TLabelCode code;
    code.m_kind = kind;
    const QString name = kind == LabelKind::QrCode ? u"二维码"_s : u"条形码"_s;
    if (text.isEmpty()) {
        code.m_error = name + u"的内容为空！"_s;
        return code;
    }
    if (kind == LabelKind::Code128 && !IsCode128Text(text)) {
        code.m_error = u"条形码（Code 128）只能编码英文字母、数字和常用符号，不能编码“%1”！"_s.arg(text);
        return code;
    }
    const std::unique_ptr<zint_symbol, TSymbolDeleter> symbol(ZBarcode_Create());
    symbol->symbology = kind == LabelKind::QrCode ? BARCODE_QRCODE : BARCODE_CODE128;
    symbol->input_mode = UNICODE_MODE;
    // The quiet zones are part of the vector, so Size() and the scaling in Paint include them.
    symbol->output_options = BARCODE_QUIET_ZONES;
    // No human-readable text is drawn under the bars.
    symbol->show_hrt = 0;
    if (kind == LabelKind::QrCode) {
        symbol->eci = 26;     // UTF-8
        symbol->option_1 = 2; // error correction M
    }
    const QByteArray utf8 = text.toUtf8();
    const int status = ZBarcode_Encode_and_Buffer_Vector(
        symbol.get(), reinterpret_cast<const unsigned char*>(utf8.constData()), int(utf8.size()), 0);
    // Statuses below ZINT_ERROR are warnings and still produce a symbol; only errors, or a missing
    // vector, are refused.
    if (status >= ZINT_ERROR || !symbol->vector) {
        code.m_error = u"无法生成%1“%2”：%3"_s.arg(name, text, QString::fromUtf8(symbol->errtxt));
        return code;
    }
    const zint_vector& v = *symbol->vector;
    code.m_size = QSizeF(v.width, v.height);
    // Winding fill keeps overlapping rectangles dark; with odd-even fill their overlap would
    // become a hole.
    code.m_shapes.setFillRule(Qt::WindingFill);
    for (const zint_vector_rect* r = v.rectangles; r; r = r->next)
        if (r->colour == -1 || r->colour == 7) // foreground or black
            code.m_shapes.addRect(QRectF(r->x, r->y, r->width, r->height));
    for (const zint_vector_hexagon* h = v.hexagons; h; h = h->next) {
        QPolygonF hexagon;
        const double radius = h->diameter / 2;
        for (int i = 0; i < 6; ++i) {
            // The corners lie at 30° + 60°·i plus the hexagon's rotation. With rotation 0 they
            // fall at 30°, 90°, 150° and so on, half the diameter from the centre.
            const double a = (60.0 * i + 30 + h->rotation) * M_PI / 180;
            hexagon << QPointF(h->x + radius * std::cos(a), h->y + radius * std::sin(a));
        }
        code.m_shapes.addPolygon(hexagon);
        code.m_shapes.closeSubpath();
    }
    return code;
}

void TLabelCode::Paint(QPainter& p, const QRectF& target) const
{
    if (!IsValid() || m_size.isEmpty() || target.isEmpty())
        return;
    // A barcode stretches freely on each axis. A QR code takes the smaller factor on both: a 20 ×
    // 20 symbol in a 40 × 30 target gets 1.5 on both axes and fills 30 × 30 at the top-left.
    double sx = target.width() / m_size.width();
    double sy = target.height() / m_size.height();
    if (m_kind == LabelKind::QrCode)
        sx = sy = std::min(sx, sy);
    p.save();
    p.translate(target.topLeft());
    p.scale(sx, sy);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPath(m_shapes);
    p.restore();
}
