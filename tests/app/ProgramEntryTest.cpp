/*
 * Exercises the program's start and its self-update with real files, processes and a local TLS
 * server. Started under a name led by an underscore, the program asks for OK, copies itself to the
 * name without that underscore and starts the copy; under a plain name it deletes the update's
 * leftovers and goes on. SelfUpdate fetches the version text and the archive, and CompleteDownload
 * verifies the signed list before files reach the program folder and the underscore-named
 * executable starts. Recorder scripts, scripted dialogs and folder snapshots show the effects; the
 * tests poll files because started programs run detached.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include "app/Installation.h"
#include "app/ProgramEntry.h"
#include "platform/ini/IniFile.h"
#include "platform/zip/Zip.h"
#include "support/LocalHttpServer.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

// POSIX leaves this declaration to the program; Spawn passes it on so that the child gets the
// test's environment.
extern char** environ;

namespace fs = std::filesystem;
using qk::app::ProgramFiles;
using qk::app::SelfUpdate;
using qk::app::UpdateResult;
using qk::test::ReadFile;
using qk::test::ScriptedDialogs;
using qk::test::TempDir;
using qk::test::WriteFile;

namespace {

const char* const kHandOverMessage =
    "Nova Versão recebida com sucesso!\r\n\r\nClique em OK para concluir atualização.";

// A program that records its own name and argument count in "iniciados.txt".
const char* const kRecorderScript =
    "#!/bin/sh\n"
    "echo \"$(basename \"$0\") $#\" >> \"$(dirname \"$0\")/iniciados.txt\"\n";

void MakeExecutable(const fs::path& p) {
    fs::permissions(p, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec, fs::perm_options::replace);
}

// The script plays the part of a real program: started as "_gestao" without arguments it adds the
// line "_gestao 0", which tells both what was started and how.
void WriteRecorder(const fs::path& p) {
    WriteFile(p, kRecorderScript);
    MakeExecutable(p);
}

std::string ReadIfPresent(const fs::path& p) { return fs::exists(p) ? ReadFile(p) : std::string(); }

// Waits until the file holds `text` (processes started detached write it).
bool WaitForText(const fs::path& p, const std::string& text, int seconds = 15) {
    // The steady clock keeps the limit right if the system time changes. The file is read anew on
    // each round, so a half-written line is just not found yet.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (ReadIfPresent(p).find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// args[0] is used as the path, without a PATH search. The pointers refer into argv, which outlives
// the call, and the closing nullptr marks the end of the list. Returns -1 on failure; otherwise
// the caller has to waitpid the child.
pid_t Spawn(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
    return pid;
}

// A failed ASSERT leaves only this function: the test is marked as failed, but the caller carries
// on with its next step.
void Shell(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }

// Records whether a file existed when the hand-over's message was answered.
class WatchingDialogs final : public qk::ui::DialogPort {
public:
    // The dialog port is global, so a second port set while this object lives would take over its
    // messages, and the destructor clears whichever one is set.
    explicit WatchingDialogs(fs::path watched) : watched_(std::move(watched)) { qk::ui::SetDialogPort(this); }
    ~WatchingDialogs() override { qk::ui::SetDialogPort(nullptr); }
    qk::ui::MsgButton Show(const qk::ui::Message& m) override {
        texts.push_back(m.text);
        // Looked up before OK is returned, so the entry tells whether the target was there while
        // the message was still open.
        existedAtMessage.push_back(fs::exists(watched_));
        return qk::ui::MsgButton::Ok;
    }
    std::string PickFile(const qk::ui::FileRequest&) override { return {}; }
    std::string PickFolder(const std::string&, const std::string&) override { return {}; }
    std::vector<std::string> texts;
    std::vector<bool> existedAtMessage;

private:
    fs::path watched_;
};

}  // namespace

TEST(ProgramEntry, ProgramFilesFromTheExecutablesPath) {
    struct Case {
        std::string exe, folder, name, archive, newExe;
    };
    // Only the last ".exe" is cut for the archive: "X.EXE.bak.exe" gives "_X.EXE.bak.zip", and a
    // name without it just gains the ending. The underscore is added even where one leads already,
    // so "_qk52" gives "__qk52".
    const Case cases[] = {
        {"/opt/qk/X.exe", "/opt/qk/", "X.exe", "_X.zip", "/opt/qk/_X.exe"},
        {"/opt/qk/qk52", "/opt/qk/", "qk52", "_qk52.zip", "/opt/qk/_qk52"},
        {"/opt/qk/X.EXE.bak.exe", "/opt/qk/", "X.EXE.bak.exe", "_X.EXE.bak.zip", "/opt/qk/_X.EXE.bak.exe"},
        {"/opt/qk/_qk52", "/opt/qk/", "_qk52", "__qk52.zip", "/opt/qk/__qk52"},
    };
    for (const auto& c : cases) {
        const auto p = ProgramFiles::FromExecutable(c.exe);
        EXPECT_EQ(p.Folder, c.folder) << c.exe;
        EXPECT_EQ(p.FileName, c.name) << c.exe;
        EXPECT_EQ(p.UpdateArchiveName, c.archive) << c.exe;
        EXPECT_EQ(p.UpdateExecutablePath(), c.newExe) << c.exe;
        EXPECT_EQ(p.Path(), c.exe);
    }
}

TEST(ProgramEntry, NormalStartDeletesTheUpdateLeftoversBeforeTheDataModule) {
    TempDir dir;
    // Leftovers mixed with lookalikes: the expected list below keeps "_gestao.zip.part" and
    // "gestao.zip", so deleting everything that starts with "_gestao" would break this test.
    for (const char* f : {"gestao", "_gestao", "_gestao.sig", "_gestao.zip", "_gestao.zip.part", "gestao.zip",
                          "CONEXAO.ini"})
        WriteFile(dir / f, "x");
    // the scratch folder of an update killed before it finished
    fs::create_directory(dir / "_gestao.novo-Ab12Cd");
    WriteFile(dir / "_gestao.novo-Ab12Cd" / "_gestao", "x");
    const auto program = ProgramFiles::FromExecutable(dir / "gestao");
    std::vector<std::string> presentAtStart;
    // The callback takes the place of the data module's start. Listing the folder inside it proves
    // that the deletion came first, and its 7 must come back as the result.
    const int result = qk::app::RunProgramEntry(program, [&] {
        for (const auto& e : fs::directory_iterator(dir.path())) presentAtStart.push_back(e.path().filename().string());
        return 7;
    });
    EXPECT_EQ(result, 7);
    std::sort(presentAtStart.begin(), presentAtStart.end());
    EXPECT_EQ(presentAtStart, (std::vector<std::string>{"CONEXAO.ini", "_gestao.zip.part", "gestao", "gestao.zip"}));
    EXPECT_EQ(qk::app::Program.FileName, "gestao");

    // With nothing to delete the start goes on all the same.
    bool started = false;
    qk::app::RunProgramEntry(program, [&] { return started = true, 0; });
    EXPECT_TRUE(started);
    EXPECT_TRUE(fs::exists(dir / "gestao"));
}

TEST(ProgramEntry, UnderscoreNameHandsOverToTheNameWithoutItsFirstUnderscore) {
    // One underscore goes at a time: "__X" becomes "_X", which hands over again when it starts.
    const std::pair<std::string, std::string> cases[] = {{"_X", "X"}, {"__X", "_X"}, {"_X_2.exe", "X_2.exe"}};
    for (const auto& [self, target] : cases) {
        TempDir dir;
        WriteRecorder(dir / self);
        WatchingDialogs dialogs(dir / target);
        bool normalStart = false;
        const int result = qk::app::RunProgramEntry(ProgramFiles::FromExecutable(dir / self), [&] {
            normalStart = true;
            return 1;
        });
        EXPECT_EQ(result, 0) << self;
        EXPECT_FALSE(normalStart) << self << ": no data module in the hand-over";
        EXPECT_EQ(dialogs.texts, std::vector<std::string>{kHandOverMessage}) << self;
        EXPECT_EQ(dialogs.existedAtMessage, std::vector<bool>{false}) << self << ": copied only after OK";
        ASSERT_TRUE(fs::exists(dir / target)) << self;
        EXPECT_EQ(ReadFile(dir / target), kRecorderScript);
        // The copy runs detached, so its line may come after RunProgramEntry has returned; 0 is
        // its argument count.
        EXPECT_TRUE(WaitForText(dir / "iniciados.txt", target + " 0\n")) << self << " did not start " << target;
        EXPECT_TRUE(fs::exists(dir / self)) << self;
    }
}

TEST(ProgramEntry, HandOverReplacesATargetThatIsStillRunning) {
    TempDir dir;
    // Linux refuses to open a running executable for writing, so the hand-over cannot simply
    // overwrite X; the name has to get a new file while the old one runs on.
    fs::copy_file("/bin/sleep", dir / "X");
    const pid_t running = Spawn({(dir / "X").string(), "30"});
    ASSERT_GT(running, 0);
    WriteRecorder(dir / "_X");
    {
        ScriptedDialogs dialogs;
        qk::app::HandOver(ProgramFiles::FromExecutable(dir / "_X"));
        EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{kHandOverMessage});
    }
    EXPECT_EQ(ReadFile(dir / "X"), kRecorderScript);
    EXPECT_TRUE(WaitForText(dir / "iniciados.txt", "X 0\n"));
    // Ends the sleeper instead of waiting out its 30 seconds; waitpid then collects it so that no
    // zombie remains.
    kill(running, SIGKILL);
    waitpid(running, nullptr, 0);
}

TEST(ProgramEntry, AFailedHandOverCopyIsReported) {
    TempDir dir;
    WriteRecorder(dir / "_X");
    fs::create_directories(dir / "X" / "dentro");  // a folder cannot be replaced by the copy
    ScriptedDialogs dialogs;
    // The failure is both shown and raised, so the caller cannot go on as if the new program had
    // been started.
    EXPECT_THROW(qk::app::HandOver(ProgramFiles::FromExecutable(dir / "_X")), std::runtime_error);
    const auto texts = dialogs.Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], kHandOverMessage);
    EXPECT_EQ(texts[1].rfind("Não foi possível concluir a atualização de " + (dir / "X").string(), 0), 0u) << texts[1];
    EXPECT_TRUE(fs::is_directory(dir / "X" / "dentro"));
}

TEST(ProgramEntry, TheWholeHandOverChainEndsInANormalStartThatCleansUp) {
    TempDir dir;
    // The probe's path comes from a macro. Started as "__X" it becomes "_X", then "X", which
    // starts normally and adds "X normal".
    fs::copy_file(QK_HANDOVER_PROBE, dir / "__X");
    WriteFile(dir / "_X.zip", "arquivo da atualização");
    const pid_t first = Spawn({(dir / "__X").string()});
    ASSERT_GT(first, 0);
    // Only the first process is a child of this test; the later ones are started by their
    // predecessors, so the file is polled for the last line.
    waitpid(first, nullptr, 0);
    ASSERT_TRUE(WaitForText(dir / "inicios.txt", "X normal\n"));
    EXPECT_EQ(ReadFile(dir / "inicios.txt"), "__X\n_X\nX\nX normal\n");
    EXPECT_TRUE(fs::exists(dir / "X"));
    EXPECT_EQ(ReadFile(dir / "X"), ReadFile(QK_HANDOVER_PROBE));
    EXPECT_FALSE(fs::exists(dir / "_X"));
    EXPECT_FALSE(fs::exists(dir / "_X.zip"));
}

// ------------------------------------------------------------------ self-update

namespace {

// Members are built in this order and depend on it: tls needs outside, server needs tls, and
// program and installKey need dir. dir is the program folder under test; outside holds what must
// not show up in its snapshots, such as private keys.
struct UpdateFixture : ::testing::Test {
    TempDir dir;       // the program folder
    TempDir outside;   // keys and files the server hands out
    qk::test::TlsIdentity tls = qk::test::MakeSelfSignedIdentity(outside.path());
    std::map<std::string, qk::test::CannedReply> replies;
    // Looks the path up at request time, so a test can fill replies after the server has started;
    // a path that is not set gets a 404.
    qk::test::LocalHttpServer server{[this](const qk::test::RecordedRequest& r) {
                                         auto it = replies.find(r.target);
                                         return it == replies.end() ? qk::test::CannedReply(404, "não há")
                                                                    : it->second;
                                     },
                                     tls};
    ProgramFiles program = ProgramFiles::FromExecutable(dir / "gestao");
    fs::path installKey = dir / "ChaveAtualizacao.pem";

    // Three key pairs: "rsa" is the maker's and its public half is installed, "other" belongs to
    // someone else, and "ed" covers the second key type.
    UpdateFixture() {
        Shell("openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out '" + Key("rsa") + "' 2>/dev/null");
        Shell("openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out '" + Key("other") + "' 2>/dev/null");
        Shell("openssl genpkey -algorithm ED25519 -out '" + Key("ed") + "' 2>/dev/null");
        for (const char* k : {"rsa", "other", "ed"})
            Shell("openssl pkey -in '" + Key(k) + "' -pubout -out '" + Public(k) + "'");
        fs::copy_file(Public("rsa"), installKey);
    }

    std::string Key(const std::string& name) const { return (outside / (name + ".key")).string(); }
    std::string Public(const std::string& name) const { return (outside / (name + ".pub")).string(); }

    // Built anew from the current program on each call, so a test that reassigns program gets the
    // new names. The server's self-signed certificate is trusted explicitly.
    SelfUpdate Updater(const std::string& address) const {
        qk::HttpOptions http;
        http.trustedCertificates = tls.certificate;
        return SelfUpdate(program, address, installKey, http);
    }
    SelfUpdate Updater() const { return Updater(server.BaseUrl()); }

    // The new executable as the maker ships it, with its signature by `key`
    // (RSA over SHA-256 as "openssl dgst" makes it, or Ed25519).
    void Sign(const fs::path& exe, const std::string& key) const {
        // Ed25519 signs the message itself and not a digest made beforehand, so it needs pkeyutl
        // with -rawin; RSA goes through dgst. Both leave the signature beside the file, under its
        // name plus ".sig".
        if (key == "ed")
            Shell("openssl pkeyutl -sign -rawin -inkey '" + Key(key) + "' -in '" + exe.string() + "' -out '" +
                exe.string() + ".sig'");
        else
            Shell("openssl dgst -sha256 -sign '" + Key(key) + "' -out '" + exe.string() + ".sig' '" + exe.string() + "'");
    }

    // The maker's list of every file of `folder` as sha256sum writes it,
    // signed by `key`.
    void SignList(const fs::path& folder, const std::string& key) const {
        // The shell can create the list before find has finished, so the list and its signature
        // are excluded by name. NUL separators carry names with blanks, and -r skips sha256sum
        // when there are no files.
        Shell("cd '" + folder.string() + "' && find . -type f ! -name 'ATUALIZACAO.sha256*' -printf '%P\\0' | sort -z | "
              "xargs -0 -r sha256sum > ATUALIZACAO.sha256");
        Sign(folder / "ATUALIZACAO.sha256", key);
    }

    // An archive holding the files of `folder` under their names, folders and
    // permission bits kept.
    static void Pack(const fs::path& archive, const fs::path& folder) {
        // zip adds to an archive that already exists, so files of an earlier case would remain in
        // it.
        fs::remove(archive);
        Shell("cd '" + folder.string() + "' && zip -q -r '" + archive.string() + "' .");
    }
};

// Every file and folder below `folder`, with the files' contents.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> seen;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        seen[e.path().lexically_relative(folder).generic_string()] = e.is_directory() ? "<pasta>" : ReadFile(e.path());
    return seen;
}

}  // namespace

TEST_F(UpdateFixture, VersionTextComesTrimmedFromTheServer) {
    replies["/_gestao.txt"] = qk::test::CannedReply(200, "  1.2.3 \r\n");
    // The address ends in a slash here; the URL must not double it.
    auto updater = Updater(server.BaseUrl() + "/");
    EXPECT_EQ(updater.VersionTextUrl(), server.BaseUrl() + "/_gestao.txt");
    EXPECT_EQ(updater.FetchVersionText(), "1.2.3");
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].method, "GET");

    // The address is percent-encoded.
    replies["/_Meu%20Gestao.txt"] = qk::test::CannedReply(200, "9");
    // The ".exe" is dropped and the blank in the name becomes %20 in the request.
    program = ProgramFiles::FromExecutable(dir / "Meu Gestao.exe");
    EXPECT_EQ(Updater().FetchVersionText(), "9");
}

TEST_F(UpdateFixture, AFailedVersionRequestRaises) {
    EXPECT_THROW(Updater().FetchVersionText(), qk::NetError);
    const std::string refused[] = {"", "http://127.0.0.1:" + std::to_string(server.Port())};
    // Counted after the 404 above, so any further request the loop sends would show.
    const size_t before = server.Requests().size();
    for (const auto& address : refused) EXPECT_THROW(Updater(address).FetchVersionText(), std::runtime_error) << address;
    EXPECT_EQ(server.Requests().size(), before) << "plain HTTP is never tried";
}

TEST(SelfUpdate, AnyDifferenceButSurroundingBlanksIsANewVersion) {
    // Versions are compared as text, not by order: "0.9.9" on the server counts as new for
    // "1.0.0", so an older version is offered as well. Blanks inside the text count, and an empty
    // answer is also a difference.
    const std::tuple<std::string, std::string, bool> cases[] = {
        {"1.0.0", "1.0.0", false},   {"1.0.0\r\n", "1.0.0", false}, {" 1.0.0 \n\n", "1.0.0", false},
        {"1.0.1", "1.0.0", true},    {"0.9.9", "1.0.0", true},      {"1.0.0.0", "1.0.0", true},
        {"1. 0.0", "1.0.0", true},   {"", "1.0.0", true},
    };
    for (const auto& [server, own, newer] : cases) EXPECT_EQ(SelfUpdate::IsNewVersion(server, own), newer) << server;
}

TEST_F(UpdateFixture, DownloadBringsTheArchiveBesideTheProgram) {
    replies["/_gestao.zip"] = qk::test::CannedReply(200, "PK conteúdo");
    // An interrupted download's remains: the new one must neither append to them nor leave them.
    WriteFile(dir / "_gestao.zip.part", "resto de um download interrompido");
    Updater().Download();
    EXPECT_EQ(ReadFile(dir / "_gestao.zip"), "PK conteúdo");
    EXPECT_FALSE(fs::exists(dir / "_gestao.zip.part"));
}

TEST_F(UpdateFixture, OnlyAVerifiedExecutableIsStarted) {
    struct Case {
        const char* name;
        std::string signer;  // "" : no signature shipped
        bool tamper = false;
        std::string installedKey = "rsa";  // "" : none installed, "lixo": not a key
        bool started = false;
        const char* reason = "";
    };
    const Case cases[] = {
        {"signed by the maker", "rsa", false, "rsa", true},
        {"Ed25519 key", "ed", false, "ed", true},
        {"signed by someone else", "other", false, "rsa", false, "Assinatura não confere."},
        {"changed after signing", "rsa", true, "rsa", false, "Arquivo diferente do assinado: _gestao"},
        {"no signature", "", false, "rsa", false, "Assinatura não encontrada"},
        {"no key installed", "rsa", false, "", false, "Chave pública de atualização não encontrada"},
        {"installed key unreadable", "rsa", false, "lixo", false, "Chave pública de atualização inválida"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir shipped;
        WriteRecorder(shipped / "_gestao");
        // The list is shipped without its signature, so the refusal is about the signature and not
        // about a missing list.
        if (c.signer.empty()) {
            Shell("cd '" + shipped.path().string() + "' && sha256sum _gestao > ATUALIZACAO.sha256");
        } else {
            SignList(shipped.path(), c.signer);
        }
        // Changed after SignList: the list's signature still holds, but the file's hash no longer
        // matches its line.
        if (c.tamper) WriteFile(shipped / "_gestao", std::string(kRecorderScript) + "echo mais\n");
        Pack(dir / "_gestao.zip", shipped.path());
        fs::remove(installKey);
        if (c.installedKey == "lixo") WriteFile(installKey, "-----BEGIN PUBLIC KEY-----\nlixo\n");
        else if (!c.installedKey.empty()) fs::copy_file(Public(c.installedKey), installKey);
        // Removed because an accepted case leaves them, and WaitForText would be satisfied by the
        // old line.
        fs::remove(dir / "_gestao");
        fs::remove(dir / "iniciados.txt");
        auto before = Snapshot(dir.path());

        ScriptedDialogs dialogs;
        int disconnected = 0;
        const UpdateResult result = Updater().CompleteDownload([&] { ++disconnected; });
        if (c.started) {
            EXPECT_EQ(result, UpdateResult::Started);
            EXPECT_EQ(disconnected, 1);
            EXPECT_TRUE(dialogs.shown.empty());
            EXPECT_TRUE(WaitForText(dir / "iniciados.txt", "_gestao 0\n"));
        } else {
            EXPECT_EQ(result, UpdateResult::Rejected);
            EXPECT_EQ(disconnected, 0);
            ASSERT_EQ(dialogs.shown.size(), 1u);
            EXPECT_EQ(dialogs.shown[0].kind, qk::ui::MsgKind::Error);
            EXPECT_NE(dialogs.shown[0].text.find(program.UpdateExecutablePath()), std::string::npos)
                << dialogs.shown[0].text;
            EXPECT_NE(dialogs.shown[0].text.find(c.reason), std::string::npos) << dialogs.shown[0].text;
            // A refused archive is deleted, so it is taken out of the expected picture.
            before.erase("_gestao.zip");
            EXPECT_EQ(Snapshot(dir.path()), before) << "a refused archive leaves nothing behind";
        }
    }
}

// What someone else's server could hand out: nothing of it reaches the
// program folder, the installed key stays, nothing is started.
TEST_F(UpdateFixture, HostileArchivesLeaveNothingBehind) {
    // make fills the folder to be packed; the order of its steps matters, since what is written
    // after SignList is not covered by the list.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"its own key and an executable signed with it",
         [&](const fs::path& s) {
             WriteRecorder(s / "_gestao");
             fs::copy_file(Public("other"), s / "ChaveAtualizacao.pem");
             // The list agrees with the files and the key that fits it came along, but only the
             // key already installed is asked.
             SignList(s, "other");
         },
         "Assinatura não confere."},
        {"a genuine list and a file added after it",
         [&](const fs::path& s) {
             WriteRecorder(s / "_gestao");
             SignList(s, "rsa");
             // Settings that name another public key; if accepted, they would decide which key the
             // next update is checked with.
             WriteFile(s / "Instalacao.ini", "[INSTALACAO]\r\nCHAVE_PUBLICA_ATUALIZACAO=/tmp/outra.pem\r\n");
         },
         "Arquivo fora da lista assinada: Instalacao.ini"},
        {"a genuine executable with its own signature and an extra file",
         [&](const fs::path& s) {
             WriteRecorder(s / "_gestao");
             // Signs the executable alone; without a signed list nothing vouches for the other
             // files, so the whole archive is refused.
             Sign(s / "_gestao", "rsa");
             WriteFile(s / "libextra.so", "codigo de outro");
         },
         "Lista assinada dos arquivos não encontrada: ATUALIZACAO.sha256"},
        {"the maker's signature over a replaced key",
         [&](const fs::path& s) {
             WriteRecorder(s / "_gestao");
             fs::copy_file(Public("other"), s / "ChaveAtualizacao.pem");
             // Here the list is correct and signed with the maker's key; the refusal goes by the
             // file's name, so an update cannot change the installed key.
             SignList(s, "rsa");
         },
         "não pode substituir a chave pública de atualização: ChaveAtualizacao.pem"},
        {"a listed file that did not come",
         [&](const fs::path& s) {
             WriteRecorder(s / "_gestao");
             WriteFile(s / "LEIAME.txt", "novo");
             SignList(s, "rsa");
             fs::remove(s / "LEIAME.txt");
         },
         "Arquivo da lista assinada não recebido: LEIAME.txt"},
        {"a file in a folder changed after signing",
         [&](const fs::path& s) {
             WriteRecorder(s / "_gestao");
             fs::create_directory(s / "schemas");
             WriteFile(s / "schemas" / "nfe.xsd", "<xs:schema/>");
             SignList(s, "rsa");
             WriteFile(s / "schemas" / "nfe.xsd", "<xs:schema>outro</xs:schema>");
         },
         "Arquivo diferente do assinado: schemas/nfe.xsd"},
        {"a signed list naming a file outside the folder",
         [&](const fs::path& s) {
             WriteRecorder(s / "_gestao");
             Shell("cd '" + s.string() + "' && sha256sum _gestao > ATUALIZACAO.sha256 && echo '" +
                   std::string(64, '0') + "  ../fora.txt' >> ATUALIZACAO.sha256");
             // Sign and not SignList, which would write the list afresh and lose the added line.
             Sign(s / "ATUALIZACAO.sha256", "rsa");
         },
         "Linha 2 inválida em ATUALIZACAO.sha256."},
    };
    WriteFile(dir / "gestao", "o programa instalado");
    const std::string key = ReadFile(installKey);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir shipped;
        c.make(shipped.path());
        Pack(dir / "_gestao.zip", shipped.path());
        auto before = Snapshot(dir.path());

        ScriptedDialogs dialogs;
        bool disconnected = false;
        EXPECT_EQ(Updater().CompleteDownload([&] { disconnected = true; }), UpdateResult::Rejected);
        EXPECT_FALSE(disconnected);
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_NE(dialogs.shown[0].text.find(c.reason), std::string::npos) << dialogs.shown[0].text;
        before.erase("_gestao.zip");
        EXPECT_EQ(Snapshot(dir.path()), before);
        EXPECT_EQ(ReadFile(installKey), key);
    }
}

TEST_F(UpdateFixture, AVerifiedUpdateMovesEveryFileInWithModesOfItsOwn) {
    TempDir shipped;
    WriteRecorder(shipped / "_gestao");
    fs::create_directory(shipped / "lib");
    WriteFile(shipped / "lib" / "libqk.so", "biblioteca nova");
    WriteFile(shipped / "LEIAME.txt", "novo");
    // bits an archive may carry: the update takes none of them
    fs::permissions(shipped / "lib" / "libqk.so", fs::perms::all, fs::perm_options::replace);
    fs::permissions(shipped / "_gestao", fs::perms::owner_all | fs::perms::others_write, fs::perm_options::replace);
    SignList(shipped.path(), "rsa");
    Pack(dir / "_gestao.zip", shipped.path());
    WriteFile(dir / "LEIAME.txt", "antigo");

    ScriptedDialogs dialogs;
    EXPECT_EQ(Updater().CompleteDownload(), UpdateResult::Started);
    EXPECT_TRUE(WaitForText(dir / "iniciados.txt", "_gestao 0\n"));
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(ReadFile(dir / "LEIAME.txt"), "novo");
    EXPECT_EQ(ReadFile(dir / "lib" / "libqk.so"), "biblioteca nova");
    const auto mode = [&](const char* f) { return fs::status(dir / f).permissions(); };
    // The executable alone gets the execute bits; the rest is plain 0644, although lib/libqk.so
    // was packed with all bits set.
    EXPECT_EQ(mode("_gestao"), fs::perms(0755));
    EXPECT_EQ(mode("lib/libqk.so"), fs::perms(0644));
    EXPECT_EQ(mode("LEIAME.txt"), fs::perms(0644));
    for (const char* f : {"ATUALIZACAO.sha256", "ATUALIZACAO.sha256.sig"}) EXPECT_FALSE(fs::exists(dir / f)) << f;
    // No name at the top level may begin with the scratch prefix, so the update's working folder
    // has to be gone as well.
    for (const auto& e : fs::directory_iterator(dir.path()))
        EXPECT_NE(e.path().filename().string().rfind(program.UpdateScratchPrefix(), 0), 0u) << e.path();
}

TEST_F(UpdateFixture, AnArchiveWithoutTheNewExecutableLeavesEverythingAsItIs) {
    TempDir shipped;
    WriteFile(shipped / "LEIAME.txt", "nada");
    // Properly signed, so the outcome rests on the missing "_gestao" alone.
    SignList(shipped.path(), "rsa");
    Pack(dir / "_gestao.zip", shipped.path());
    auto before = Snapshot(dir.path());
    ScriptedDialogs dialogs;
    bool disconnected = false;
    // A result of its own: no message and no disconnect, and unlike after a refusal the archive is
    // kept.
    EXPECT_EQ(Updater().CompleteDownload([&] { disconnected = true; }), UpdateResult::NoExecutable);
    EXPECT_FALSE(disconnected);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(Snapshot(dir.path()), before) << "the archive stays for the next start, and nothing else came";

    WriteFile(dir / "_gestao.zip", "não é um zip");
    EXPECT_THROW(Updater().CompleteDownload(), qk::ZipError);
    // The unreadable archive is gone after the exception, unlike the one above.
    before.erase("_gestao.zip");
    EXPECT_EQ(Snapshot(dir.path()), before);
}

TEST_F(UpdateFixture, DownloadedAndVerifiedUpdateStarts) {
    TempDir shipped;
    WriteRecorder(shipped / "_gestao");
    SignList(shipped.path(), "rsa");
    // Packed outside the program folder, so the archive can get there only through Download.
    Pack(outside / "served.zip", shipped.path());
    replies["/_gestao.zip"] = qk::test::CannedReply(200, ReadFile(outside / "served.zip"));

    ScriptedDialogs dialogs;
    auto updater = Updater();
    updater.Download();
    EXPECT_EQ(updater.CompleteDownload(), UpdateResult::Started);
    EXPECT_TRUE(WaitForText(dir / "iniciados.txt", "_gestao 0\n"));
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST(SelfUpdate, InstallationSettingsNameTheAddressAndTheKey) {
    TempDir dir;
    fs::copy_file(qk::test::ProgramDir() / "Instalacao.ini", dir / "Instalacao.ini");
    {
        const auto settings = qk::app::Installation::Load(dir.path());
        EXPECT_EQ(settings.UpdateAddress.rfind("https://", 0), 0u) << settings.UpdateAddress;
        EXPECT_EQ(settings.UpdatePublicKey, dir / "ChaveAtualizacao.pem");
    }
    qk::IniFile ini(dir / "Instalacao.ini");
    ini.WriteString("INSTALACAO", "CHAVE_PUBLICA_ATUALIZACAO", "/etc/qk52/chave.pem");
    ini.WriteString("INSTALACAO", "ENDERECO_ATUALIZACAO", "https://atualizacao.exemplo.invalid/qk");
    const auto settings = qk::app::Installation::Load(dir.path());
    EXPECT_EQ(settings.UpdatePublicKey, fs::path("/etc/qk52/chave.pem"));
    // ForInstallation reads Instalacao.ini from the executable's folder; "X.exe" then gives "_X"
    // plus the ending in both URLs.
    auto updater = SelfUpdate::ForInstallation(ProgramFiles::FromExecutable(dir / "X.exe"));
    EXPECT_EQ(updater.VersionTextUrl(), "https://atualizacao.exemplo.invalid/qk/_X.txt");
    EXPECT_EQ(updater.ArchiveUrl(), "https://atualizacao.exemplo.invalid/qk/_X.zip");
}

// Qt's file pickers and standard buttons speak Portuguese like the program.
TEST(ProgramEntry, QtsOwnDialogsAreTranslated) {
    // The translation lasts as long as the returned object; a null result would make the lookups
    // below meaningless, hence the ASSERT.
    auto translation = qk::app::InstallQtTranslation(*QCoreApplication::instance());
    ASSERT_NE(translation, nullptr) << "Qt's translations are installed with the program's packages";
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:").toStdString(), "Procurar em:");
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Files of type:").toStdString(), "Arquivos do tipo:");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString(), "Cancelar");
    // the types the picker lists, which Qt's own translation lacks
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Folder").toStdString(), "Pasta");
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "%1 File").toStdString(), "Arquivo %1");
    // Destroying the object takes the translation out again, so the English source text comes
    // back.
    translation.reset();
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:").toStdString(), "Look in:");
}
