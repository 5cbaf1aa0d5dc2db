#pragma once

// Adds materials one after another: the dialog stays open, keeps what the
// next sheet type likely shares and tells the stock window of every insert.

#include "stock/UnitYlInfo.h"

class TfrmYlAdd final : public TfrmYlInfo {
    Q_OBJECT
public:
    explicit TfrmYlAdd(QWidget* parent = nullptr);

signals:
    // A material was stored; the dialog is still open.
    void YlAdded();

protected:
    void Store(const TMaterialInput& material) override;
};
