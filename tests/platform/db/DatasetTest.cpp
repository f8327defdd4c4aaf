/*
 * Exercises the common dataset behaviour through MemDataset, whose rows live in memory, so no
 * database is needed. Each test adds its fields, opens the table with CreateDataset and fills it
 * by Append, field setters and Post. Fields read and write the current row, so what a check sees
 * depends on the last move, Post, Cancel or Delete before it. Setters are accepted only between
 * Append, Insert or Edit and the Post or Cancel that ends it.
 */
#include <gtest/gtest.h>

#include "platform/db/Dataset.h"
#include "platform/text/Parsing.h"

using namespace qk::db;

namespace {

// Keeps the state the dataset is in at each notice, so a test can look afterwards for states that
// have already passed.
struct Recorder : DatasetListener {
    std::vector<DatasetState> states;
    int dataChanges = 0;
    void StateChanged(Dataset& d) override { states.push_back(d.State()); }
    void DataChanged(Dataset&, Field*) override { ++dataChanges; }
};

void AddRow(MemDataset& m, const std::string& id, const std::string& nome) {
    m.Append();
    m.FieldByName("ID").SetAsString(id);
    m.FieldByName("NOME").SetAsString(nome);
    m.Post();
}

}  // namespace

TEST(Dataset, StatesNavigationAndEvents) {
    MemDataset m("MEM", "DM");
    m.AddField("ID", FieldType::String, 2);
    m.AddField("NOME", FieldType::String, 50);
    std::vector<std::string> log;
    // Runs once the dataset is already in Insert, or the setter would throw; its value is in the
    // row by the time Append returns.
    m.OnNewRecord = [&](Dataset& d) { log.push_back("new"); d.FieldByName("NOME").SetAsString("padrão"); };
    m.BeforePost = [&](Dataset&) { log.push_back("beforePost"); };
    m.AfterPost = [&](Dataset&) { log.push_back("afterPost"); };
    Recorder rec;
    m.AddListener(&rec);
    m.CreateDataset();
    EXPECT_EQ(m.State(), DatasetState::Browse);
    EXPECT_TRUE(m.IsEmpty());
    // An empty table is at its end at once, so a loop on Eof runs no turn.
    EXPECT_TRUE(m.Eof());

    m.Append();
    EXPECT_EQ(m.State(), DatasetState::Insert);
    EXPECT_EQ(m.FieldByName("NOME").AsString(), "padrão");
    m.FieldByName("ID").SetAsString("F");
    m.Post();
    AddRow(m, "J", "Pessoa Jurídica");
    AddRow(m, "E", "Estrangeiro");
    EXPECT_EQ(m.RecordCount(), 3);
    // Only the first row's events are compared; the two AddRow calls have logged theirs after
    // them.
    EXPECT_EQ((std::vector<std::string>{"new", "beforePost", "afterPost"}),
              std::vector<std::string>(log.begin(), log.begin() + 3));

    m.First();
    std::string ids;
    while (!m.Eof()) {
        ids += m.FieldByName("ID").AsString();
        m.Next();
    }
    EXPECT_EQ(ids, "FJE");
    m.Last();
    EXPECT_EQ(m.FieldByName("ID").AsString(), "E");
    m.Prior();
    EXPECT_EQ(m.FieldByName("ID").AsString(), "J");

    // Insert puts the row at the current position, Append at the end
    m.Insert();
    m.FieldByName("ID").SetAsString("X");
    m.Post();
    // RecNo counts from 1. Prior had left J current at position 2, so X takes that place and the
    // order is now F, X, J, E.
    EXPECT_EQ(m.RecNo(), 2);

    // Cancel leaves the row as it was
    m.Edit();
    m.FieldByName("NOME").SetAsString("mudado");
    m.Cancel();
    // X was given only an ID, so its name is the default set by OnNewRecord.
    EXPECT_EQ(m.FieldByName("NOME").AsString(), "padrão");

    // Cancel has ended the edit, so the setter is refused.
    EXPECT_THROW(m.FieldByName("NOME").SetAsString("fora de edição"), DatasetError);
    EXPECT_THROW(m.FieldByName("INEXISTENTE"), DatasetError);
    EXPECT_NE(std::find(rec.states.begin(), rec.states.end(), DatasetState::Insert), rec.states.end());
    EXPECT_GT(rec.dataChanges, 0);
    // rec is declared after m and so destroyed first; it is taken off the list while both still
    // exist.
    m.RemoveListener(&rec);
}

TEST(Dataset, LocateFindsByOneOrMoreKeys) {
    MemDataset m("MEM", "DM");
    m.AddField("ID", FieldType::Integer);
    m.AddField("NOME", FieldType::String, 50);
    m.CreateDataset();
    // Rows 2 and 3 differ only in the case of one letter, which shows whether case counts and
    // which of two matches is taken.
    const std::pair<int, const char*> rows[] = {{1, "Maringá"}, {2, "Londrina"}, {3, "londrina"}};
    for (auto& [id, nome] : rows) {
        m.Append();
        m.FieldByName("ID").SetAsInteger(id);
        m.FieldByName("NOME").SetAsString(nome);
        m.Post();
    }
    // The first option ignores case, accented letters included, and the second accepts the
    // beginning of a value. LONDRINA without regard to case stops at row 2, the first match. With
    // two keys both must match the same row: 3 and Londrina fail exactly, as row 3 has a small l,
    // but find row 3 when case is ignored. The text 3 also matches the integer 3.
    struct Case {
        std::string fields;
        std::vector<Value> values;
        LocateOptions opt;
        int expectId;  // 0: not found
    } cases[] = {
        {"ID", {Value(2)}, {}, 2},
        {"ID", {Value("3")}, {}, 3},
        {"NOME", {Value("londrina")}, {}, 3},
        {"NOME", {Value("LONDRINA")}, {true, false}, 2},
        {"NOME", {Value("Mar")}, {false, true}, 1},
        {"NOME", {Value("MARINGÁ")}, {true, false}, 1},
        {"ID;NOME", {Value(3), Value("Londrina")}, {}, 0},
        {"ID;NOME", {Value(3), Value("Londrina")}, {true, false}, 3},
        {"ID", {Value(9)}, {}, 0},
    };
    for (auto& c : cases) {
        // Starts each case from the same row, wherever the one before left the cursor.
        m.First();
        bool found = m.Locate(c.fields, c.values, c.opt);
        EXPECT_EQ(found, c.expectId != 0) << c.fields;
        if (found) { EXPECT_EQ(m.FieldByName("ID").AsInteger(), c.expectId) << c.fields; }
    }
}

TEST(Dataset, CalculatedAndLookupFieldsFollowTheRow) {
    MemDataset tipos("TIPOS", "DM");
    tipos.AddField("ID", FieldType::String, 1);
    tipos.AddField("NOME", FieldType::String, 20);
    tipos.CreateDataset();
    for (auto [id, nome] : {std::pair{"F", "Pessoa Física"}, std::pair{"J", "Pessoa Jurídica"}}) {
        tipos.Append();
        tipos.FieldByName("ID").SetAsString(id);
        tipos.FieldByName("NOME").SetAsString(nome);
        tipos.Post();
    }

    MemDataset p("PESSOA", "Form");
    p.AddField("TIPO", FieldType::FixedChar, 1);
    p.AddField("QTD", FieldType::Float);
    p.AddField("PRECO", FieldType::Float);
    auto& total = p.AddField("TOTAL", FieldType::Float, 0, false, FieldKind::Calculated);
    auto& nomeTipo = p.AddField("NOME_TIPO", FieldType::String, 20, false, FieldKind::Lookup);
    // The value of TIPO is searched in the ID column of tipos, and NOME of the row found becomes
    // the value of this field. The field holds a pointer, so tipos has to outlive p; being
    // declared first, it is destroyed last.
    nomeTipo.LookupDataSet = &tipos;
    nomeTipo.KeyFields = "TIPO";
    nomeTipo.LookupKeyFields = "ID";
    nomeTipo.LookupResultField = "NOME";
    // TOTAL can be set in here, while the same setter throws when called from outside, as checked
    // below.
    p.OnCalcFields = [](Dataset& d) {
        d.FieldByName("TOTAL").SetAsFloat(d.FieldByName("QTD").AsFloat() * d.FieldByName("PRECO").AsFloat());
    };
    p.CreateDataset();
    // Parks tipos on J, so that looking up F would show if it moved the cursor.
    tipos.Last();
    p.Append();
    p.FieldByName("TIPO").SetAsString("F");
    p.FieldByName("QTD").SetAsFloat(3);
    p.FieldByName("PRECO").SetAsFloat(2.5);
    EXPECT_DOUBLE_EQ(total.AsFloat(), 7.5);  // recalculated while editing
    p.Post();
    EXPECT_EQ(nomeTipo.AsString(), "Pessoa Física");
    EXPECT_EQ(tipos.FieldByName("ID").AsString(), "J");  // the lookup did not move it
    EXPECT_THROW(total.SetAsFloat(1), DatasetError);
    // Only the three stored fields count; the calculated and the lookup field are left out.
    EXPECT_EQ(p.DataFields().size(), 3u);
}

TEST(Dataset, DisplayAndEditFormats) {
    MemDataset m("M", "");
    auto& v = m.AddField("VALOR", FieldType::Float);
    auto& c = m.AddField("CUSTO", FieldType::Money);
    auto& d = m.AddField("DIA", FieldType::Date);
    // In a format the comma asks for grouping and the point marks the decimals, whatever signs are
    // shown: 1234.5 gives 1.234,50 here and 1234,50 with the edit format, which has no comma.
    v.DisplayFormat = "0,.00";
    v.EditFormat = "0.00";
    c.DisplayFormat = "0,.0000";
    m.CreateDataset();
    m.Append();
    v.SetAsFloat(1234.5);
    // Text is read the Portuguese way, the point as grouping and the comma as decimal sign.
    c.SetAsString("1.234,5");
    d.SetAsString("05/01/2024");
    m.Post();
    EXPECT_EQ(v.DisplayText(), "1.234,50");
    EXPECT_EQ(v.EditText(), "1234,50");
    EXPECT_EQ(c.DisplayText(), "1.234,5000");
    EXPECT_EQ(d.DisplayText(), "05/01/2024");
    m.Edit();
    // Empty text clears the field to null, which is shown as nothing rather than as 0,00.
    v.SetText("");
    EXPECT_TRUE(v.IsNull());
    EXPECT_EQ(v.DisplayText(), "");
    EXPECT_THROW(v.SetText("doze"), qk::NotAValue);
    m.Cancel();
}

TEST(Dataset, DeleteAndCancelUpdatesOnMemory) {
    MemDataset m("M", "");
    m.AddField("ID", FieldType::Integer);
    m.AddField("NOME", FieldType::String, 10);
    m.CreateDataset();
    for (int i = 1; i <= 3; ++i) {
        m.Append();
        m.FieldByName("ID").SetAsInteger(i);
        m.Post();
    }
    m.First();
    m.Next();
    m.Delete();
    EXPECT_EQ(m.RecordCount(), 2);
    // After a delete the following row becomes current: with 2 gone from 1, 2, 3, that is 3.
    EXPECT_EQ(m.FieldByName("ID").AsInteger(), 3);
    m.Delete();
    EXPECT_EQ(m.FieldByName("ID").AsInteger(), 1);  // the last row went: the one before is current
    m.Delete();
    EXPECT_TRUE(m.IsEmpty());
    // Deleting from an empty table is an error, not a call without effect.
    EXPECT_THROW(m.Delete(), DatasetError);
}
