/*
 * Gathers small building blocks shared by the registration forms. One group creates controls that
 * carry an object name and lays out read-only fields bound to a data source; the other adds item
 * conditions to a search, reads an item's latest balance and tells whether a picker would be
 * empty. The functions keep no state: queries, parameters and parents come from the caller.
 */
#include "registry/FormHelpers.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/Funcoes.h"
#include "platform/text/Strings.h"
#include "platform/text/Validators.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBText.h"
#include "platform/ui/ProgramImages.h"
#include "registry/FormBase.h"
#include "registry/ItemLookup.h"
#include "registry/RegistryCommon.h"

namespace qk::registry {

QPushButton* NewButton(const char* name, const char* caption, QWidget* parent, int glyph) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    // A negative glyph, the default, means a button with text alone.
    if (glyph >= 0) ui::ButtonGlyphs().AssignTo(b, glyph);
    return b;
}

QLineEdit* NewLineEdit(const char* name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

void AcceptDigitsOnly(QLineEdit* edit) {
    // Qt emits textEdited for the user's changes but not for setText, so rewriting the text here
    // does not call the handler again. Pasted text is filtered too: "12a3" becomes "123".
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& t) {
        edit->setText(QString::fromStdString(qk::OnlyDigits(t.toStdString())));
    });
}

ui::DBCheckBox* NewActiveCheckBox(TFormBase& form, const std::string& caption) {
    auto* c = new ui::DBCheckBox(&form.DTS, "ATIVO", QString::fromStdString(caption), form.TabSheetMANUTENCAO);
    c->setObjectName("DBCheckBoxATIVO");
    return c;
}

QGridLayout* AddFieldPanel(QWidget* parent, ui::DataSource* source, const std::vector<PanelField>& fields) {
    auto* grid = new QGridLayout(parent);
    int row = 0;
    for (auto& p : fields) {
        grid->addWidget(new QLabel(p.caption, parent), row, 0);
        auto* t = new ui::DBText(source, p.field, parent);
        t->setObjectName(QString("DBText") + p.field);
        // The row number advances here, after caption and text have shared it: caption in column
        // 0, text in column 1.
        grid->addWidget(t, row++, 1);
    }
    return grid;
}

void AddItemFilters(std::vector<std::string>& lines, Params& params, const std::string& group, const std::string& code) {
    if (!group.empty()) {
        lines.push_back("AND " + TextMatch(params, "GRUPO", group, TextAt::Anywhere, {"G.NOME"}));
    }
    AddItemCodeFilter(lines, params, "I", code);
}

double LatestItemBalance(db::Query& q, const db::Value& itemId) {
    ClosesOnExit closes(q);
    // Year counts before month, so a balance of January 2025 comes ahead of one of December 2024.
    Reopen(q, {"SELECT FIRST 1 SALDO", "FROM ESTOQUE_SALDO", "WHERE ID_ITEM = :IDITEM", "ORDER BY ANO DESC, MES DESC"},
           {{"IDITEM", itemId}});
    return q.IsEmpty() ? 0 : q.FieldByName("SALDO").AsFloat();
}

bool NothingToPick(db::Connection& conn, db::Transaction& trans, const std::vector<std::string>& count) {
    db::Query q(conn, trans, "QRYPICK");
    return CountRows(q, count) == 0;
}

}  // namespace qk::registry
