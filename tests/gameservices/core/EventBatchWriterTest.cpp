// The direct batch writer gives exactly the record writer's bytes, across every size boundary.
#include "gameservices/core/EventBatchWriter.h"
#include "engine/serial/MsgPackRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Vorn::EventItem;
using Vorn::Parameter;

TEST(EventBatchWriter, WritesTheRecordWritersBytes) {
    std::vector<std::vector<EventItem>> batches;
    batches.push_back({});
    batches.push_back({EventItem("no_parameters", std::nullopt), EventItem("empty")});
    // Strings at each length limit of the compact forms, lists at each count limit.
    for (std::size_t length : {0u, 31u, 32u, 255u, 256u, 65535u, 65536u}) {
        EventItem item(std::string(length, 'n'));
        item.AddParameter(Parameter(std::string(length, 'k'), std::string(length, 'v')));
        item.AddParameter(Parameter("utf8", "\xc3\xa9\xe4\xb8\xad"));
        batches.push_back({item});
    }
    for (std::size_t count : {15u, 16u, 65535u, 65536u}) {
        EventItem item("many");
        for (std::size_t i = 0; i < count; ++i)
            item.AddParameter(Parameter("p", std::int64_t(i)));
        batches.push_back({item});
        batches.push_back(std::vector<EventItem>(count, EventItem("e")));
    }
    for (const auto& batch : batches) {
        EXPECT_EQ(Vorn::Core::EventBatchWriter::ToMsgPack(batch), engine::MsgPackRecord::ToMsgPack(batch))
            << batch.size() << " events";
    }
}

} // namespace
