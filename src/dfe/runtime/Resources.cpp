/*
 * Looks up texts compiled into the binary through one constant table, so reading them needs no
 * file at run time. Both public calls go through the same search and therefore agree on which
 * names exist.
 */
#include "dfe/runtime/Resources.h"

#include <array>

#include "dfe/runtime/QkDFeException.h"
#include "platform/text/Strings.h"

namespace qk::Resources {

namespace {

// The NF-e/NFC-e services table, generated from resources/endpoints.
constexpr char kQkNFeServicos[] = {
#include "QkNFeServicos.inc"
};

// The MDF-e services table, generated from resources/endpoints.
constexpr char kQkMDFeServicos[] = {
#include "QkMDFeServicos.inc"
};

struct Resource {
    std::string_view name;
    std::string_view text;
};

// Lengths come from sizeof, so a text is taken whole even if it holds a zero byte.
constexpr std::array<Resource, 2> kResources{{
    {"QkNFeServicos", std::string_view(kQkNFeServicos, sizeof kQkNFeServicos)},
    {"QkMDFeServicos", std::string_view(kQkMDFeServicos, sizeof kQkMDFeServicos)},
}};

const Resource* Find(std::string_view name) {
    for (const Resource& resource : kResources)
        if (SameText(resource.name, name)) return &resource;
    return nullptr;
}

}  // namespace

bool Exists(std::string_view name) { return Find(name) != nullptr; }

// The caller gets its own copy and may change it freely.
std::string Read(std::string_view name) {
    const Resource* resource = Find(name);
    if (!resource) throw EQkDFeException("Recurso \"" + std::string(name) + "\" não encontrado");
    return std::string(resource->text);
}

}  // namespace qk::Resources
