// The dialog table.
#include "data/tables/ConfigWrapperDialog.h"

#include "core/json/JsonHelper.h"
#include "data/tables/SheetTexts.h"
#include "engine/base/Log.h"

namespace game {

// Turns shipped dialog texts into lists of lines: ShippedDialogs reads the index of names,
// LoadConfig parses one text per name, and GetDialogById copies the lines out. LoadConfig goes by
// dialogAssets and not by the index, so the names must be in dialogAssets before it runs.
std::vector<std::string> ConfigWrapperDialog::ShippedDialogs() {
    auto text = SheetTexts::ShippedText(DIALOG_LIST);
    if (!text) return {};
    std::string error;
    auto names = JsonHelper::ArrayFromJson<std::string>(*text, &error);
    if (!names) {
        engine::Log::Error(std::string(DIALOG_LIST) + " does not read as a list of names: " + error);
        return {};
    }
    return *names;
}

void ConfigWrapperDialog::LoadConfig() {
    StoreInstance();
    dialogs_.clear();
    for (const std::string& name : dialogAssets) {
        auto text = SheetTexts::ShippedText("Dialogs/" + name);
        if (!text) {
            engine::Log::Error("dialog Dialogs/" + name + " is listed but not shipped");
            continue;
        }
        std::string error;
        auto lines = JsonHelper::ArrayFromJson<DialogData>(*text, &error);
        if (!lines) {
            engine::Log::Error("dialog Dialogs/" + name + " does not read: " + error);
            continue;
        }
        // A name listed twice is read twice and ends with one entry.
        dialogs_.insert_or_assign(name, std::move(*lines));
    }
}

std::vector<DialogData> ConfigWrapperDialog::GetDialogById(const std::string& id) {
    auto* self = Instance();
    if (self) {
        auto it = self->dialogs_.find(id);
        // A text that parsed to no lines counts as no dialog, so a caller may read the first line
        // unchecked.
        if (it != self->dialogs_.end() && !it->second.empty()) return it->second;
    }
    return {DialogData::Empty()};
}

} // namespace game
