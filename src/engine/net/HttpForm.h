// The fields and files of a multipart form upload.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class HttpForm {
public:
    struct Part {
        std::string name;
        std::vector<std::uint8_t> data;
        std::string fileName;    // empty for a plain field
        std::string contentType; // empty: the transport's default for the part
    };

    HttpForm& AddField(std::string name, std::string value);
    HttpForm& AddFile(std::string name, std::string fileName, std::vector<std::uint8_t> data,
                      std::string contentType = "application/octet-stream");

    const std::vector<Part>& parts() const { return parts_; }
    bool empty() const { return parts_.empty(); }

private:
    std::vector<Part> parts_;
};

} // namespace engine
