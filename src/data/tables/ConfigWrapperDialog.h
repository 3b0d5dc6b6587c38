// The dialogs: one shipped text per dialog, each a list of lines, found by the dialog's name.
#pragma once

#include "data/records/sheets/DialogData.h"
#include "data/tables/BaseConfigWrapper.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace game {

class ConfigWrapperDialog : public ConfigWrapperInstance<ConfigWrapperDialog> {
public:
    // The shipped index of dialog names, "Dialogs/DialogList": the list a designer keeps.
    static constexpr const char* DIALOG_LIST = "Dialogs/DialogList";

    ConfigWrapperDialog() = default;
    explicit ConfigWrapperDialog(std::vector<std::string> assets)
        : dialogAssets(std::move(assets)) {}

    // The dialog texts to load, "Dialogs/<name>" each (scene data).
    std::vector<std::string> dialogAssets;

    // The names listed in DIALOG_LIST; empty (logged) when it is missing or unreadable.
    static std::vector<std::string> ShippedDialogs();

    void LoadConfig() override;

    // The lines of the dialog; one empty line for a name without a dialog, never an empty list.
    static std::vector<DialogData> GetDialogById(const std::string& id);

private:
    std::unordered_map<std::string, std::vector<DialogData>> dialogs_;
};

} // namespace game
