#pragma once

// Changes one material.

#include "stock/UnitYlInfo.h"

class TfrmYlEdit final : public TfrmYlInfo {
    Q_OBJECT
public:
    explicit TfrmYlEdit(QWidget* parent = nullptr);

    // The boxes from a row of the materials list (TStockCatalog::Materials).
    void Fill(const TStockTable& materials, qsizetype row);

    QString YlID;
    bool IsOK = false; // the material was stored

protected:
    void Store(const TMaterialInput& material) override;
};
