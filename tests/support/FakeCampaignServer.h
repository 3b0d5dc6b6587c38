// The house ads' campaign server on loopback: the campaign list it answers, the creative files it serves
// by name under "/files/", and the shown and clicked reports it receives.
#pragma once

#include "support/LoopbackServer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testsupport {

class FakeCampaignServer {
public:
    static constexpr const char* CAMPAIGNS = "/api/camp/get";
    static constexpr const char* REPORTS = "/api/camp/update";
    static constexpr const char* FILES = "/files/";

    // Answers an empty list until told otherwise; reports get 200.
    FakeCampaignServer();
    ~FakeCampaignServer() { server_.Stop(); }
    FakeCampaignServer(const FakeCampaignServer&) = delete;
    FakeCampaignServer& operator=(const FakeCampaignServer&) = delete;

    // The reply of the campaign list, as given (any text: tests send broken ones too).
    void SetCampaigns(std::string replyText, int status = 200);
    // Serves `bytes` at "/files/<name>"; a later call replaces them.
    void AddFile(const std::string& name, std::string bytes);

    // The first bytes of a picture and of a video that the game's checks take for real ones.
    static std::string PngBytes();
    static std::string Mp4Bytes();
    // A whole PNG of one colour that a drawer can decode (stored, not compressed).
    static std::string SolidPng(int width, int height, std::uint8_t red, std::uint8_t green,
                                std::uint8_t blue);
    // One campaign, "house-1", with a landscape picture, a landscape video and an icon, all served here;
    // its reply is set. For playing the game against this server by hand.
    void ServeSampleCampaign();
    // That campaign's files by name, and its reply as served.
    static std::vector<std::pair<std::string, std::string>> SampleFiles();
    std::string SampleReply() const;

    std::string BaseUrl() const { return server_.BaseUrl(); }
    // "http://127.0.0.1:<port>/files/<name>"
    std::string FileUrl(std::string_view name) const {
        return server_.Url(std::string(FILES) + std::string(name));
    }
    // {"houseAds": "<base url>"}: a hosts file that points the game here.
    std::string HostsJson() const;

    std::size_t Downloads(std::string_view name) const {
        return server_.RequestsTo(std::string(FILES) + std::string(name)).size();
    }
    std::size_t FileDownloads() const;
    std::vector<RecordedRequest> CampaignRequests() const { return server_.RequestsTo(CAMPAIGNS); }
    // The bodies of the reports received, in order.
    std::vector<std::string> Reports() const;
    LoopbackServer& server() { return server_; }

private:
    LoopbackServer server_;
};

} // namespace testsupport
