#pragma once
#include <string>
#include <vector>

#include "registry/FormBaseSeleciona.h"

namespace qk::invoicing {

// The stock-entry batches of an item that notes have not used up yet.
class TFormSelecionaLoteRastro : public registry::TFormBaseSeleciona {
public:
    explicit TFormSelecionaLoteRastro(int itemId, QWidget* parent = nullptr);

    // The batch query, with the item as parameter IDITEM.
    static std::vector<std::string> SearchSql();

    void BTNBUSCAClick() override;

protected:
    void FormShow() override;

private:
    int itemId_ = 0;
};

}  // namespace qk::invoicing
