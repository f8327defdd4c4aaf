/*
 * Checks how TIbgeLookup finds Brazilian cities by code or by name, first in a semicolon-separated
 * cache file and then through an IbgeCitySource, whose matching answers are written back to that
 * file. ListSource plays the service and raises a counter at each question, so the count tells a
 * cache hit from a service call. The lookups built here get their cache path, and a source where
 * there is one, before the first search. The last test uses the one lookup shared through
 * QkDFeUtil, which keeps its file setting between calls, so the order of its statements matters.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "dfe/runtime/ArquivosConf.h"
#include "dfe/runtime/IbgeLookup.h"
#include "dfe/runtime/QkDFeUtil.h"
#include "platform/file/ReplacingFile.h"
#include "support/TempDir.h"

using namespace qk;
using qk::test::ReadFile;
using qk::test::TempDir;
using qk::test::WriteFile;

namespace {

// The city service as a list held by the test; it counts the questions so the
// tests see when the cache answered instead.
class ListSource : public IbgeCitySource {
public:
    // The lookup takes ownership of the source, so the count lives in the test and is reached by
    // pointer; the integer must outlive the lookup.
    explicit ListSource(std::vector<IbgeCity> cities, int* calls, bool failing = false)
        : cities_(std::move(cities)), calls_(calls), failing_(failing) {}
    std::vector<IbgeCity> BuscarPorCodigo(int codigo) override {
        Ask();
        std::vector<IbgeCity> out;
        for (const auto& c : cities_)
            if (c.Codigo == codigo) out.push_back(c);
        return out;
    }
    // Answers every city of the state, as a service searching by prefix would.
    std::vector<IbgeCity> BuscarPorNome(const std::string&, const std::string& uf) override {
        Ask();
        std::vector<IbgeCity> out;
        for (const auto& c : cities_)
            if (uf.empty() || c.UF == uf) out.push_back(c);
        return out;
    }

private:
    void Ask() {
        // Counted before the throw, so a question that fails is counted too.
        ++*calls_;
        if (failing_) throw std::runtime_error("serviço fora do ar");
    }
    std::vector<IbgeCity> cities_;
    int* calls_;
    bool failing_;
};

const std::vector<IbgeCity> kService = {
    {3550308, "São Paulo", "SP"},
    {3509502, "Campinas", "SP"},
    {4314902, "Porto Alegre", "RS"},
    {5300108, "Brasília", "DF"},
};

}  // namespace

TEST(IbgeLookup, CacheFileAnswersByCodeAndByNameWithoutTheService) {
    TempDir dir;
    // The text mixes LF and CRLF line ends and holds an empty line, none of which may upset the
    // reading of the four cities.
    WriteFile(dir / "QkIBGE.txt",
              "3550308;SP;São Paulo\n\r\n4314902;RS;Porto Alegre\r\n2611606;PE;Recife\n5300108;DF;Brasília\n");
    int calls = 0;
    TIbgeLookup lookup;
    lookup.setCacheArquivo((dir / "QkIBGE.txt").string());
    lookup.setSource(std::make_unique<ListSource>(std::vector<IbgeCity>{}, &calls));

    struct ByName {
        std::string nome, uf;
        int expected;
    };
    // Names match without regard to case, accents or outer blanks, and an empty state matches a
    // city of whichever state. An expected 0 means no city found.
    const ByName byName[] = {
        {"São Paulo", "SP", 3550308},  {"SAO PAULO", "sp", 3550308}, {"  porto alegre ", "RS", 4314902},
        {"BRASILIA", "DF", 5300108},   {"Recife", "", 2611606},      {"Recife", "SP", 0},
        {"", "SP", 0},
    };
    for (const auto& c : byName) {
        const auto found = lookup.BuscarPorNome(c.nome, c.uf);
        EXPECT_EQ(found.empty() ? 0 : found.front().Codigo, c.expected) << c.nome << "/" << c.uf;
    }
    const auto recife = lookup.BuscarPorCodigo(2611606);
    ASSERT_EQ(recife.size(), 1u);
    EXPECT_EQ(recife.front(), (IbgeCity{2611606, "Recife", "PE"}));
    // Only the misses reached the service (Recife in SP; an empty name asks nothing).
    EXPECT_EQ(calls, 1);
}

TEST(IbgeLookup, ServiceAnswersAreKeptInTheCacheFileForTheNextRun) {
    TempDir dir;
    const std::string cache = (dir / "QkIBGE.txt").string();
    int calls = 0;
    {
        TIbgeLookup lookup;
        lookup.setCacheArquivo(cache);
        lookup.setSource(std::make_unique<ListSource>(kService, &calls));
        ASSERT_EQ(lookup.BuscarPorCodigo(3550308).size(), 1u);
        // The service answers the whole state; only Campinas is the answer.
        const auto campinas = lookup.BuscarPorNome("campinas", "SP");
        ASSERT_EQ(campinas.size(), 1u);
        EXPECT_EQ(campinas.front().Codigo, 3509502);
        EXPECT_TRUE(lookup.BuscarPorCodigo(1234567).empty());
        // One question each for code 3550308, the name campinas and the unknown code 1234567.
        EXPECT_EQ(calls, 3);
        EXPECT_EQ(lookup.BuscarPorCodigo(3509502).size(), 1u);  // from memory
        EXPECT_EQ(calls, 3);
    }
    // Cities stand in the order they were found. Porto Alegre and Brasília were never asked for,
    // and the miss on 1234567 leaves no line behind.
    EXPECT_EQ(ReadFile(cache), "3550308;SP;São Paulo\n3509502;SP;Campinas\n");

    TIbgeLookup next;  // no service at all: the file alone answers
    next.setCacheArquivo(cache);
    EXPECT_EQ(next.BuscarPorNome("Campinas", "SP").front().Codigo, 3509502);
    EXPECT_TRUE(next.BuscarPorCodigo(4314902).empty());
}

TEST(IbgeLookup, FailuresOfTheServiceAndOfTheCacheFilePropagate) {
    TempDir dir;
    int calls = 0;
    WriteFile(dir / "ok.txt", "3550308;SP;São Paulo\n");
    TIbgeLookup lookup;
    lookup.setCacheArquivo((dir / "ok.txt").string());
    lookup.setSource(std::make_unique<ListSource>(kService, &calls, true));
    EXPECT_EQ(lookup.BuscarPorCodigo(3550308).size(), 1u);
    EXPECT_THROW(lookup.BuscarPorCodigo(4314902), std::runtime_error);
    // A failed question must leave the cache file as it was.
    EXPECT_EQ(ReadFile(dir / "ok.txt"), "3550308;SP;São Paulo\n");

    // The three texts have no semicolons, a code that is not a number, and a code of 0. The last
    // one opens with a good line for the very city asked for, yet the search still throws: one bad
    // line spoils the whole file.
    for (const std::string bad : {"3550308 SP São Paulo\n", "abc;SP;X\n", "3550308;SP;São Paulo\n0;SP;X\n"}) {
        WriteFile(dir / "bad.txt", bad);
        TIbgeLookup broken;
        broken.setCacheArquivo((dir / "bad.txt").string());
        EXPECT_THROW(broken.BuscarPorCodigo(3550308), FileError) << bad;
    }
}

TEST(IbgeLookup, SharedLookupPlacesItsCacheFileInTheGivenFolder) {
    TempDir a, b;
    WriteFile(a / "QkIBGE.txt", "3550308;SP;São Paulo\n");
    WriteFile(b / "QkIBGE.txt", "4314902;RS;Porto Alegre\n");
    WriteFile(b / "Cidades.txt", "5300108;DF;Brasília\n");

    // The reference stays valid for the whole test because later calls return this same object;
    // only its cache path changes with the folder.
    TIbgeLookup& shared = QkDFeUtil::GetIbgeLookup("");
    EXPECT_EQ(shared.CacheArquivo(), ApplicationFolder() + "QkIBGE.txt");
    EXPECT_EQ(&QkDFeUtil::GetIbgeLookup(a.path().string()), &shared);
    EXPECT_EQ(shared.CacheArquivo(), a.str() + "QkIBGE.txt");

    struct Case {
        std::string folder;
        int code;
        std::string name, uf, expectedName;
        int expectedCode;
    };
    // Each city is listed in just one of the two folders, so a row that asks the wrong folder must
    // find nothing. An answer there would mean cities of the previous folder were still held in
    // memory.
    const Case cases[] = {
        {a.str(), 3550308, "São Paulo", "SP", "São Paulo", 3550308},
        {a.path().string(), 4314902, "Porto Alegre", "RS", "", 0},
        {b.str(), 4314902, "PORTO ALEGRE", "RS", "Porto Alegre", 4314902},
        {b.str(), 3550308, "São Paulo", "SP", "", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QkDFeUtil::GetMunicipalityName("XX", c.code, c.folder), c.expectedName) << c.folder << c.code;
        EXPECT_EQ(QkDFeUtil::GetMunicipalityCode(c.name, c.uf, c.folder), c.expectedCode) << c.folder << c.name;
    }

    // A file name chosen once follows the look-up into every folder.
    shared.setCacheArquivo((a / "Cidades.txt").string());
    EXPECT_EQ(QkDFeUtil::GetMunicipalityName("", 5300108, b.str()), "Brasília");
    EXPECT_EQ(shared.CacheArquivo(), b.str() + "Cidades.txt");
    // The shared lookup outlives this test, so the chosen name is cleared here and not left to
    // whatever runs later in the process.
    shared.setCacheArquivo("");
}
