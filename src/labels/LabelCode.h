#pragma once

// Barcodes and QR codes of labels, from libzint's vector output: drawn as
// filled shapes, so they stay sharp at any printer resolution. Code 128 and
// QR carry their quiet zones; QR marks its text as UTF-8 (ECI 26), so that
// Chinese decodes alike on every reader.

#include <QPainterPath>
#include <QRectF>
#include <QString>

class QPainter;

class TLabelCode final {
public:
    // kind: LabelKind::Code128 or LabelKind::QrCode.
    static TLabelCode Make(int kind, const QString& text);

    bool IsValid() const { return m_error.isEmpty(); }
    // Why the text cannot be encoded, for the user.
    QString Error() const { return m_error; }
    // The symbol with its quiet zones, in zint's units.
    QSizeF Size() const { return m_size; }
    // A barcode fills target; a QR code keeps its squares square and sits in
    // the top-left corner.
    void Paint(QPainter& painter, const QRectF& target) const;

private:
    int m_kind = 0;
    QString m_error;
    QSizeF m_size;
    QPainterPath m_shapes; // the dark modules
};
