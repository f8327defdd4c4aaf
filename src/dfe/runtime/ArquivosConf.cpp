#include "dfe/runtime/ArquivosConf.h"

#include <filesystem>

#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk {

namespace fs = std::filesystem;

namespace {

std::string ProgramFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path().string() + "/" : exe.parent_path().string() + "/";
}

std::string WithDelimiter(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

void AddFolder(std::string& folder, std::string_view sub) { folder = WithDelimiter(std::move(folder)) + std::string(sub); }

std::string Created(std::string folder) {
    if (!folder.empty()) fs::create_directories(fs::path(folder));
    return folder;
}

std::string LettersAndDigits(std::string_view text) {
    std::string out;
    for (char c : text)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) out += c;
    return out;
}

}  // namespace

std::string TArquivosConf::PathSalvar() {
    if (Trim(pathSalvar_).empty()) pathSalvar_ = ProgramFolder() + "Docs";
    pathSalvar_ = WithDelimiter(Trim(pathSalvar_));
    return pathSalvar_;
}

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
                if (digits.empty() && CertificateCNPJ) digits = OnlyDigits(CertificateCNPJ());
                if (!digits.empty()) AddFolder(folder, digits);
                break;
            }
            case opModelo:
                AddFolder(folder, !modelText.empty() || !HasComponent() ? std::string(modelText) : ComponentModelName());
                break;
            case opData: {
                const DateTime when = date.IsEmpty() ? DateTime::Now() : date;
                if (SepararPorAno) AddFolder(folder, FormatDateTime("yyyy", when));
                if (SepararPorMes()) {
                    AddFolder(folder, FormatDateTime(SepararPorAno ? "mm" : "yyyymm", when));
                    if (SepararPorDia()) AddFolder(folder, FormatDateTime("dd", when));
                }
                break;
            }
            case opLiteral: {
                std::string_view current(folder);
                while (!current.empty() && current.back() == '/') current.remove_suffix(1);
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
    if (DownloadDFe.PathDownload.empty()) DownloadDFe.PathDownload = PathSalvar();
    std::string base = DownloadDFe.PathDownload;
    const std::string folderName = LettersAndDigits(name);
    if (DownloadDFe.SepararPorNome && !folderName.empty()) AddFolder(base, folderName);
    return base;
}

std::string TArquivosConf::WithEventFolder(std::string folder, std::string_view eventName) {
    if (AdicionarLiteral) AddFolder(folder, eventName);
    return Created(folder);
}

std::string TArquivosConf::GetPathDownload(std::string_view name, std::string_view cnpj, std::string_view ie,
                                           const DateTime& date) {
    return GetPath(DownloadBase(name), "Down", "", date, ie, cnpj);
}

std::string TArquivosConf::GetPathDownloadEvento(std::string_view eventName, std::string_view name,
                                                 std::string_view cnpj, std::string_view ie, const DateTime& date) {
    return WithEventFolder(GetPath(DownloadBase(name), "Evento", "", date, ie, cnpj), eventName);
}

std::string TArquivosConfNFe::GetPathNFe(const DateTime& date, std::string_view cnpj, std::string_view ie,
                                         int modelCode) {
    std::string model;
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
    return GetPath(PathInu, "Inu", "", DateTime::Today(), ie, cnpj);
}

}  // namespace qk
