#pragma once
// Municipalities by IBGE code, and codes by name and state, answered from a
// local cache file first and from the city service only for what the file
// does not hold; what the service answers is kept in the file for next time.

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace qk {

struct IbgeCity {
    int Codigo = 0;
    std::string Nome;
    std::string UF;
    bool operator==(const IbgeCity&) const = default;
};

// The city service behind the cache. None is built in (it cannot be reached
// from every installation): without one, only the cache file answers.
class IbgeCitySource {
public:
    virtual ~IbgeCitySource() = default;
    virtual std::vector<IbgeCity> BuscarPorCodigo(int codigo) = 0;
    // An empty UF stands for every state.
    virtual std::vector<IbgeCity> BuscarPorNome(const std::string& nome, const std::string& uf) = 0;
};

// The cache file is UTF-8 text, one city a line: "code;UF;name".
class TIbgeLookup {
public:
    TIbgeLookup() = default;
    TIbgeLookup(const TIbgeLookup&) = delete;
    TIbgeLookup& operator=(const TIbgeLookup&) = delete;

    std::string CacheArquivo() const;
    // A new file is read on the next look-up.
    void setCacheArquivo(std::string file);
    void setSource(std::unique_ptr<IbgeCitySource> source);

    // The cities found, in the order the cache (then the service) holds them.
    // Names compare without regard to case, accents and outer blanks.
    std::vector<IbgeCity> BuscarPorCodigo(int codigo);
    std::vector<IbgeCity> BuscarPorNome(std::string_view nome, std::string_view uf);

private:
    void LoadCache();
    void Keep(const std::vector<IbgeCity>& found);

    mutable std::mutex mutex_;
    std::string cacheArquivo_;
    bool loaded_ = false;
    std::vector<IbgeCity> cidades_;
    std::unique_ptr<IbgeCitySource> source_;
};

}  // namespace qk
