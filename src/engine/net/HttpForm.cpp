// The fields and files of a multipart form upload.
#include "engine/net/HttpForm.h"

namespace engine {

HttpForm& HttpForm::AddField(std::string name, std::string value) {
    parts_.push_back({std::move(name), std::vector<std::uint8_t>(value.begin(), value.end()), {}, {}});
    return *this;
}

HttpForm& HttpForm::AddFile(std::string name, std::string fileName, std::vector<std::uint8_t> data,
                            std::string contentType) {
    parts_.push_back({std::move(name), std::move(data), std::move(fileName), std::move(contentType)});
    return *this;
}

} // namespace engine
