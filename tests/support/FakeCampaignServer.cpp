// The house ads' campaign server.
#include "support/FakeCampaignServer.h"

#include <utility>

namespace testsupport {

FakeCampaignServer::FakeCampaignServer() {
    SetCampaigns(R"({"code":0,"result":[]})");
    server_.On("POST", REPORTS, LoopbackReply::Json(R"({"code":0})"));
}

void FakeCampaignServer::SetCampaigns(std::string replyText, int status) {
    server_.On("GET", CAMPAIGNS, LoopbackReply::Json(std::move(replyText), status));
}

void FakeCampaignServer::AddFile(const std::string& name, std::string bytes) {
    server_.On("GET", std::string(FILES) + name,
               LoopbackReply{200, std::move(bytes), "application/octet-stream", {}, 0});
}

std::string FakeCampaignServer::PngBytes() {
    // The signature and an IHDR chunk of a 2 x 2 picture.
    return std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x02\0\0\0\x02\x08\x06\0\0\0", 29);
}

std::string FakeCampaignServer::Mp4Bytes() {
    return std::string("\0\0\0\x18"
                       "ftypmp42\0\0\0\0mp42isom",
                       24);
}

std::string FakeCampaignServer::HostsJson() const {
    return "{\"houseAds\": \"" + server_.BaseUrl() + "\"}";
}

std::size_t FakeCampaignServer::FileDownloads() const {
    std::size_t count = 0;
    for (const RecordedRequest& request : server_.Requests()) {
        if (request.path.rfind(FILES, 0) == 0) ++count;
    }
    return count;
}

std::vector<std::string> FakeCampaignServer::Reports() const {
    std::vector<std::string> bodies;
    for (const RecordedRequest& request : server_.RequestsTo(REPORTS))
        bodies.push_back(request.body);
    return bodies;
}

} // namespace testsupport
