/*
 * Turns the file settings into folder names and creates those folders on disk. The specific path
 * methods each choose a base folder and a literal and hand them to GetPath, which appends
 * sub-folders in the order held in OrdenacaoPath; event paths then get one more level from
 * WithEventFolder. Path getters are not const because an empty setting is replaced by its default
 * and stored on first use. Copying, writing and reading run over two key tables, one for the
 * common settings and one for those of the NFe class, which calls the base method first.
 */
#include "dfe/runtime/ArquivosConf.h"

#include <filesystem>

#include "dfe/runtime/Configuracoes.h"
#include "dfe/runtime/IniKeys.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk {

namespace fs = std::filesystem;

namespace {

// The delimiter goes before the new part and not after it: "/d/" plus "A" gives "/d/A", and a
// further "B" gives "/d/A/B". A path that received a sub-folder therefore ends without "/".
void AddFolder(std::string& folder, std::string_view sub) { folder = WithPathDelimiter(std::move(folder)) + std::string(sub); }

// Parents are created too, and a folder that already exists is no error. This overload throws when
// the folder cannot be made, so the exception reaches whoever asked for the path.
std::string Created(std::string folder) {
    if (!folder.empty()) fs::create_directories(fs::path(folder));
    return folder;
}

// Makes a free name usable as one folder name: separators, dots, blanks and the bytes of accented
// letters drop out, so "Casa Azul 2/3" becomes "CasaAzul23". The result can be empty.
std::string LettersAndDigits(std::string_view text) {
    std::string out;
    for (char c : text)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) out += c;
    return out;
}

// A folder setting: empty means the program folder + `fallback`; kept
// trimmed with a trailing delimiter.
std::string& Materialised(std::string& folder, std::string_view fallback) {
    // The default is stored in the setting itself, so a later change of the fallback, such as
    // SchemasFolder, has no effect until the path is set to empty again.
    if (Trim(folder).empty()) folder = ApplicationFolder() + std::string(fallback);
    folder = WithPathDelimiter(Trim(folder));
    return folder;
}

using Arq = TArquivosConf;
// Property rows name a getter and a setter, which keeps the month and day rule in force; Member
// rows name the field itself. The key texts are what stored files contain, so renaming one loses
// the saved value. OrdenacaoPath has no row here.
constexpr std::array kArquivosKeys{
    IniKeys::Property<&Arq::PathSalvar, &Arq::setPathSalvar>("PathSalvar"),
    IniKeys::Property<&Arq::PathSchemas, &Arq::setPathSchemas>("PathSchemas"),
    IniKeys::Property<&Arq::IniServicos, &Arq::setIniServicos>("IniServicos"),
    IniKeys::Member<&Arq::Salvar>("SalvarArq"),
    IniKeys::Member<&Arq::AdicionarLiteral>("AdicionarLiteral"),
    IniKeys::Member<&Arq::SepararPorCNPJ>("SepararPorCNPJ"),
    IniKeys::Member<&Arq::SepararPorIE>("SepararPorIE"),
    IniKeys::Member<&Arq::SepararPorModelo>("SepararPorModelo"),
    IniKeys::Member<&Arq::SepararPorAno>("SepararPorAno"),
    IniKeys::Property<&Arq::SepararPorMes, &Arq::setSepararPorMes>("SepararPorMes"),
    IniKeys::Property<&Arq::SepararPorDia, &Arq::setSepararPorDia>("SepararPorDia"),
    IniKeys::NestedMember<&Arq::DownloadDFe, &TDownloadConf::PathDownload>("Download.PathDownload"),
    IniKeys::NestedMember<&Arq::DownloadDFe, &TDownloadConf::SepararPorNome>("Download.SepararPorNome"),
};

using ArqNFe = TArquivosConfNFe;
constexpr std::array kArquivosNFeKeys{
    IniKeys::Member<&ArqNFe::SalvarEvento>("SalvarEvento"),
    IniKeys::Member<&ArqNFe::SalvarApenasNFeProcessadas>("SalvarApenasNFeProcessadas"),
    IniKeys::Member<&ArqNFe::EmissaoPathNFe>("EmissaoPathNFe"),
    IniKeys::Member<&ArqNFe::NormatizarMunicipios>("NormatizarMunicipios"),
    IniKeys::Member<&ArqNFe::PathNFe>("PathNFe"),
    IniKeys::Member<&ArqNFe::PathInu>("PathInu"),
    IniKeys::Member<&ArqNFe::PathEvento>("PathEvento"),
    IniKeys::Member<&ArqNFe::PathArquivoMunicipios>("PathArquivoMunicipios"),
};

}  // namespace

// An empty text must not become "/", which would be the root of the file system.
std::string WithPathDelimiter(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// Follows the Linux link to the running executable. The error code keeps a failed read from
// throwing; the current directory then takes the place of the program folder.
std::string ApplicationFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path().string() + "/" : exe.parent_path().string() + "/";
}

std::string TArquivosConf::PathSalvar() { return Materialised(pathSalvar_, "Docs"); }

std::string TArquivosConf::PathSchemas() { return Materialised(pathSchemas_, SchemasFolder); }

// Trimming serves just the test for emptiness; a path that was set is returned as given. The
// default is stored, so a later change of the resource name does not alter it.
std::string TArquivosConf::IniServicos() {
    if (Trim(iniServicos_).empty())
        iniServicos_ = ApplicationFolder() + (root_ ? root_->WebServices().ResourceName : "QkServicos") + ".ini";
    return iniServicos_;
}

// Together the two setters keep one rule: day folders imply month folders. GetPath relies on it,
// testing the day inside the month branch. Turning the month on leaves the day as it is.
void TArquivosConf::setSepararPorMes(bool value) {
    separarPorMes_ = value;
    if (!value) separarPorDia_ = false;
}

void TArquivosConf::setSepararPorDia(bool value) {
    separarPorDia_ = value;
    if (value) separarPorMes_ = true;
}

std::string TArquivosConf::GetPath(std::string_view base, std::string_view literal, std::string_view modelText,
                                   const DateTime& date, std::string_view ie, std::string_view cnpj) {
    std::string folder = base.empty() ? PathSalvar() : std::string(base);
    // A list filled by the caller is used as it stands, flags or not. When no flag is set the list
    // stays empty, and the flags are examined again on the next call.
    if (OrdenacaoPath.empty()) {
        if (SepararPorCNPJ) OrdenacaoPath.push_back(opCNPJ);
        if (SepararPorIE) OrdenacaoPath.push_back(opIE);
        if (SepararPorModelo) OrdenacaoPath.push_back(opModelo);
        if (SepararPorAno || SepararPorMes() || SepararPorDia()) OrdenacaoPath.push_back(opData);
        if (AdicionarLiteral) OrdenacaoPath.push_back(opLiteral);
    }
    for (TTagOrdenacaoPath item : OrdenacaoPath) {
        switch (item) {
            case opCNPJ: {
                std::string digits = OnlyDigits(cnpj);
                // The certificate's CNPJ stands in when the argument has no digits. If neither
                // gives digits, this level is left out.
                if (digits.empty() && CertificateCNPJ) digits = OnlyDigits(CertificateCNPJ());
                if (!digits.empty()) AddFolder(folder, digits);
                break;
            }
            case opModelo:
                // The given text wins; the component's name is asked for when the text is empty
                // and a component is attached.
                AddFolder(folder, !modelText.empty() || !HasComponent() ? std::string(modelText) : ComponentModelName());
                break;
            case opData: {
                const DateTime when = date.IsEmpty() ? DateTime::Now() : date;
                if (SepararPorAno) AddFolder(folder, FormatDateTime("yyyy", when));
                if (SepararPorMes()) {
                    // Without a year folder the month name carries the year, so equal months of
                    // different years stay apart: March 2024 gives "2024/03" with the year flag
                    // and "202403" without it.
                    AddFolder(folder, FormatDateTime(SepararPorAno ? "mm" : "yyyymm", when));
                    if (SepararPorDia()) AddFolder(folder, FormatDateTime("dd", when));
                }
                break;
            }
            case opLiteral: {
                std::string_view current(folder);
                while (!current.empty() && current.back() == '/') current.remove_suffix(1);
                // Avoids doubling a level: GetPathNFe passes the same text as model and literal,
                // so ".../NFe" is not followed by another "NFe". With date folders between the
                // two, the literal is added.
                if (!literal.empty() && !EndsWith(current, literal)) AddFolder(folder, literal);
                break;
            }
            case opIE: {
                const std::string digits = OnlyDigits(ie);
                if (!digits.empty()) AddFolder(folder, digits);
                break;
            }
            case opNenhum: break;
        }
    }
    return Created(folder);
}

std::string TArquivosConf::DownloadBase(std::string_view name) {
    // The borrowed PathSalvar is kept, so changing PathSalvar afterwards does not move the
    // downloads. The name folder goes into a copy, leaving the setting itself unchanged.
    if (DownloadDFe.PathDownload.empty()) DownloadDFe.PathDownload = PathSalvar();
    std::string base = DownloadDFe.PathDownload;
    const std::string folderName = LettersAndDigits(name);
    if (DownloadDFe.SepararPorNome && !folderName.empty()) AddFolder(base, folderName);
    return base;
}

std::string TArquivosConf::WithEventFolder(std::string folder, std::string_view eventName) {
    if (AdicionarLiteral) AddFolder(folder, eventName);
    // GetPath has already created the parent; this call is needed for the event level added after
    // it.
    return Created(folder);
}

std::string TArquivosConf::GetPathDownload(std::string_view name, std::string_view cnpj, std::string_view ie,
                                           const DateTime& date) {
    // GetPath takes the state registration before the CNPJ, the reverse of this method's own
    // order. Both are plain text, so a swap would compile and misplace the files.
    return GetPath(DownloadBase(name), "Down", "", date, ie, cnpj);
}

std::string TArquivosConf::GetPathDownloadEvento(std::string_view eventName, std::string_view name,
                                                 std::string_view cnpj, std::string_view ie, const DateTime& date) {
    return WithEventFolder(GetPath(DownloadBase(name), "Evento", "", date, ie, cnpj), eventName);
}

void TArquivosConf::Assign(const TArquivosConf& source) {
    // The stored texts are copied instead of calling the getters, so an empty path stays empty and
    // gets its default here on first use. The root and the two callbacks remain those of the
    // target.
    pathSalvar_ = source.pathSalvar_;
    pathSchemas_ = source.pathSchemas_;
    iniServicos_ = source.iniServicos_;
    IniKeys::Copy(*this, source, kArquivosKeys);
    setSepararPorMes(source.SepararPorMes());
    setSepararPorDia(source.SepararPorDia());
    // An order already built in the source comes over unchanged; an empty one is filled from the
    // flags by the next GetPath.
    OrdenacaoPath = source.OrdenacaoPath;
    DownloadDFe = source.DownloadDFe;
}

void TArquivosConf::WriteIni(IniFile& ini, const std::string& section) {
    if (section.empty()) return;
    IniKeys::Write(ini, section, *this, kArquivosKeys);
}

void TArquivosConf::ReadIni(const IniReader& ini, const std::string& section) {
    if (section.empty()) return;
    IniKeys::Read(ini, section, *this, kArquivosKeys);
}

std::string TArquivosConfNFe::GetPathNFe(const DateTime& date, std::string_view cnpj, std::string_view ie,
                                         int modelCode) {
    std::string model;
    // Without a component, code 0 means "NFe". A code other than 0, 55 and 65 leaves the text
    // empty, so no literal is added and a model level falls back to the component's name.
    if (modelCode == 0)
        model = HasComponent() ? ComponentModelName() : "NFe";
    else if (modelCode == 55)
        model = "NFe";
    else if (modelCode == 65)
        model = "NFCe";
    return GetPath(PathNFe, model, model, date, ie, cnpj);
}

std::string TArquivosConfNFe::GetPathEvento(std::string_view eventName, std::string_view cnpj, std::string_view ie,
                                            const DateTime& date) {
    return WithEventFolder(GetPath(PathEvento, "Evento", "", date, ie, cnpj), eventName);
}

std::string TArquivosConfNFe::GetPathInu(std::string_view cnpj, std::string_view ie) {
    // The caller gives no date, so date folders follow the current day.
    return GetPath(PathInu, "Inu", "", DateTime::Today(), ie, cnpj);
}

void TArquivosConfNFe::Assign(const TArquivosConf& source) {
    TArquivosConf::Assign(source);
    // A source of the base class supplies the common settings alone; the NFe settings here then
    // keep their values.
    if (const auto* nfe = dynamic_cast<const TArquivosConfNFe*>(&source)) {
        IniKeys::Copy(*this, *nfe, kArquivosNFeKeys);
    }
}

void TArquivosConfNFe::WriteIni(IniFile& ini, const std::string& section) {
    TArquivosConf::WriteIni(ini, section);
    // The base method's own test merely ends that method, so the empty section has to be tested
    // again here.
    if (section.empty()) return;
    IniKeys::Write(ini, section, *this, kArquivosNFeKeys);
}

void TArquivosConfNFe::ReadIni(const IniReader& ini, const std::string& section) {
    TArquivosConf::ReadIni(ini, section);
    if (section.empty()) return;
    IniKeys::Read(ini, section, *this, kArquivosNFeKeys);
}

}  // namespace qk
