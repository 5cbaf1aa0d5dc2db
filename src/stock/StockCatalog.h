#pragma once

// The material stock as the stock window and the picker see it: categories,
// materials, remnants, each read as texts exactly as the database returns
// them and changed through bound statements. No widgets.

#include <QList>
#include <QString>
#include <QStringList>

// Rows of texts under named columns.
struct TStockTable {
    QStringList Columns;
    QList<QStringList> Rows;
    int Column(const QString& name) const { return int(Columns.indexOf(name)); }
    QString Text(qsizetype row, const QString& column) const;
};

// The boxes of the material dialogs, trimmed.
struct TMaterialInput {
    QString CateID;
    QString YlCode;
    QString YlName;
    QString Length;
    QString Width;
    QString Houdu;
    QString Price;
    QString Kcl;
    QString Color;
    QString Bz;
    bool ComUse = false;
};

class TStockCatalog final {
public:
    // cateID, cateName, in the database's order.
    static TStockTable Categories();
    static bool AddCategory(const QString& name);
    static bool RenameCategory(const QString& cateID, const QString& name);
    static bool DeleteCategory(const QString& cateID);

    // ylID, ylCode, ylName, length, width, houdu, color, kcl, bz, isComUse,
    // cateID, cateName, price; one category's, or all when cateID is empty.
    // Materials whose category is gone are not listed.
    static TStockTable Materials(const QString& cateID = QString());
    static int MaterialCount(const QString& cateID);
    // An empty price is stored as 0. Throws TDbError for a value the
    // database cannot hold (a width that is no number).
    static bool AddMaterial(const TMaterialInput& m);
    static bool UpdateMaterial(const QString& ylID, const TMaterialInput& m);
    // The material's remnants stay in the table.
    static bool DeleteMaterial(const QString& ylID);

    // ID, ylCode, ylName, length, width, kcl of one material.
    static TStockTable Remnants(const QString& ylID);
    // A size already in stock for the material gains the pieces, a new size
    // gets a row. Returns the row's ID and whether it was made.
    struct TStockIn {
        QString ID;
        bool Inserted = false;
    };
    static TStockIn StockInRemnant(const QString& ylID, const QString& length, const QString& width,
                                   const QString& kcl);
    static bool SetRemnantCount(const QString& id, const QString& kcl);
    static bool DeleteRemnant(const QString& id);

    // The roles of the material import, in the order the role lists offer them.
    static const QStringList& ImportRoles(); // 代码 原材名称 长度 宽度 库存量 颜色 备注
    // Inserts one material per row under the category, each role from the
    // row's cell in roleColumns[role] (-1: empty; the stock then 0), all or
    // nothing: a length or width that is no number, a stock that is no whole
    // number, or a row the database refuses imports nothing, and the
    // TDbError names the row (firstRow the number of rows[0]) and the column.
    // Returns the number of materials inserted.
    static int ImportMaterials(const QString& cateID, const QList<QStringList>& rows, const QList<int>& roleColumns,
                               int firstRow);

    // The picker's list: ylID, ylCode, ylName, length, width, houdu, price,
    // kcl, cateName, color, materials (and, unless materialsOnly, remnants,
    // ylID "Y" + the remnant's ID) whose name holds key literally.
    static TStockTable Pick(const QString& key, bool materialsOnly);
    // The text of a LIKE pattern that matches key anywhere, "%" and "_" as themselves.
    static QString ContainsPattern(const QString& key);
};
