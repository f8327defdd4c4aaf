/*
 * Answers city look-ups from a list in memory, filled from the cache file on first use, and asks
 * the source only when that list has no match. What the source answers goes through Keep, which
 * extends the list and rewrites the file. The public methods take the mutex, while LoadCache and
 * Keep expect it to be held already. It stays held during a call to the source, so other look-ups
 * wait.
 */
#include "dfe/runtime/IbgeLookup.h"

#include <algorithm>
#include <filesystem>

#include "platform/file/ReplacingFile.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk {

namespace {

// Names typed in documents differ from the service's in case and accents.
std::string NameKey(std::string_view name) { return UpperCase(RemoveAccents(Trim(name))); }

// `nameKey` must already have gone through NameKey; only the city's side is converted here. An
// empty `uf` accepts a city of any state.
bool Matches(const IbgeCity& city, const std::string& nameKey, std::string_view uf) {
    return NameKey(city.Nome) == nameKey && (uf.empty() || SameText(city.UF, uf));
}

// For "3550308;SP;São Paulo" the separators are at 7 and 10. The name is everything after the
// second one, so it may itself hold a ";". The file puts the state before the name, the struct
// after it, hence the swapped order in the result.
IbgeCity ParseLine(std::string_view line, const std::string& file, int lineNumber) {
    const auto first = line.find(';');
    const auto second = first == std::string_view::npos ? first : line.find(';', first + 1);
    int64_t code = 0;
    if (second == std::string_view::npos || !TryParseInt(line.substr(0, first), code) || code <= 0)
        throw FileError("Arquivo de municípios inválido: " + file + ", linha " + IntToStr(lineNumber));
    return {static_cast<int>(code), Trim(line.substr(second + 1)), Trim(line.substr(first + 1, second - first - 1))};
}

}  // namespace

std::string TIbgeLookup::CacheArquivo() const {
    std::lock_guard lock(mutex_);
    return cacheArquivo_;
}

void TIbgeLookup::setCacheArquivo(std::string file) {
    std::lock_guard lock(mutex_);
    // Setting the same path again keeps the loaded cities and does not read the file anew.
    if (file == cacheArquivo_) return;
    cacheArquivo_ = std::move(file);
    loaded_ = false;
    cidades_.clear();
}

void TIbgeLookup::setSource(std::unique_ptr<IbgeCitySource> source) {
    std::lock_guard lock(mutex_);
    // A null source is accepted and leaves the cache to answer alone.
    source_ = std::move(source);
}

void TIbgeLookup::LoadCache() {
    if (loaded_) return;
    // A bad line throws before `loaded_` is set, so cities from the lines before it may remain;
    // the next look-up starts over from an empty list.
    cidades_.clear();
    if (!cacheArquivo_.empty() && std::filesystem::exists(cacheArquivo_)) {
        const std::string text = ReadWholeFile(cacheArquivo_);
        int lineNumber = 0;
        for (const std::string& raw : Split(text, '\n')) {
            // Blank lines are counted too, so the number in an error is the line's place in the
            // file.
            ++lineNumber;
            const std::string line = Trim(raw);
            if (!line.empty()) cidades_.push_back(ParseLine(line, cacheArquivo_, lineNumber));
        }
    }
    loaded_ = true;
}

void TIbgeLookup::Keep(const std::vector<IbgeCity>& found) {
    bool added = false;
    for (const IbgeCity& city : found) {
        // Whole rows are compared, so the same code with another spelling of the name is kept as a
        // second row.
        if (std::find(cidades_.begin(), cidades_.end(), city) != cidades_.end()) continue;
        cidades_.push_back(city);
        added = true;
    }
    if (!added || cacheArquivo_.empty()) return;
    std::string text;
    // The full list is written again in the field order ParseLine reads.
    for (const IbgeCity& city : cidades_) text += IntToStr(city.Codigo) + ";" + city.UF + ";" + city.Nome + "\n";
    ReplacingFile file(cacheArquivo_);
    file.Write(text);
    file.Commit();
}

std::vector<IbgeCity> TIbgeLookup::BuscarPorCodigo(int codigo) {
    std::lock_guard lock(mutex_);
    LoadCache();
    std::vector<IbgeCity> out;
    std::copy_if(cidades_.begin(), cidades_.end(), std::back_inserter(out),
                 [codigo](const IbgeCity& city) { return city.Codigo == codigo; });
    if (out.empty() && source_) {
        out = source_->BuscarPorCodigo(codigo);
        Keep(out);
    }
    return out;
}

std::vector<IbgeCity> TIbgeLookup::BuscarPorNome(std::string_view nome, std::string_view uf) {
    std::lock_guard lock(mutex_);
    LoadCache();
    const std::string key = NameKey(nome);
    std::vector<IbgeCity> out;
    std::copy_if(cidades_.begin(), cidades_.end(), std::back_inserter(out),
                 [&](const IbgeCity& city) { return Matches(city, key, uf); });
    // A name that is blank after trimming never reaches the source.
    if (out.empty() && source_ && !key.empty()) {
        std::vector<IbgeCity> answered = source_->BuscarPorNome(std::string(nome), std::string(uf));
        // The near matches are stored as well, so a later search for one of them can be met from
        // the cache.
        Keep(answered);
        // The service may answer near matches; only the city asked for counts.
        std::copy_if(answered.begin(), answered.end(), std::back_inserter(out),
                     [&](const IbgeCity& city) { return Matches(city, key, uf); });
    }
    return out;
}

}  // namespace qk
