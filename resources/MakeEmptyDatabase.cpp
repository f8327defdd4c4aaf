// Build step: the empty-database template BD_VAZIO.ZIP from the schema scripts.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/db/Script.h"
#include "platform/zip/Zip.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    // At least one script is required. Wrong usage returns 2, a failed build returns 1.
    if (argc < 3) {
        std::cerr << "uso: make_empty_database SAIDA.ZIP script.sql...\n";
        return 2;
    }
    fs::path out = argv[1];
    // The work folder sits beside the output: out/BD_VAZIO.ZIP gives out/empty-database.tmp.
    fs::path work = out.parent_path() / "empty-database.tmp";
    try {
        // Clears what an interrupted run left, so the database is created in an empty folder.
        fs::remove_all(work);
        fs::create_directories(work);
        fs::path fdb = work / "BD_VAZIO.FDB";
        qk::db::Connection::CreateDatabase(fdb.string(), "", "SYSDBA", "");
        {
            qk::db::Connection c;
            c.DatabaseName = fdb.string();
            c.Open();
            // One transaction spans the scripts, run in argument order, so a later script can
            // build on an earlier one.
            qk::db::Transaction t(c);
            for (int i = 2; i < argc; ++i) {
                std::ifstream in(argv[i], std::ios::binary);
                if (!in) throw std::runtime_error(std::string("não foi possível ler ") + argv[i]);
                std::stringstream ss;
                ss << in.rdbuf();
                qk::db::RunScript(t, ss.str());
            }
            t.Commit();
            // Closed before zipping, so that the archive takes a database file this program no
            // longer has open.
            c.Close();
        }
        qk::ZipFiles(out, {fdb}, {"BD_VAZIO.FDB"});
        fs::remove_all(work);
    } catch (const std::exception& e) {
        std::cerr << "make_empty_database: " << e.what() << "\n";
        // The error_code overload keeps a failed cleanup from throwing out of the handler.
        std::error_code ec;
        fs::remove_all(work, ec);
        return 1;
    }
    return 0;
}
