// The type registry: the fields of a component read back as content.
#include "ReflectedBoard.h"
#include "engine/core/TypeRegistry.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using enginetest::Board;
using enginetest::BoardScene;

// Reads a live Board out of the scene, so references come back as the paths of the objects they
// point to and nested lists as nested JSON. A key missing from the result would read as null and
// make get throw, which fails the test too.
TEST(TypeRegistry, FieldsReadBackAsContent) {
    BoardScene f;
    const engine::TypeInfo* info = f.h->GetPlatform().GetTypes().Find("Board");
    ASSERT_NE(info, nullptr);
    auto* board = f.h->Get<Board>("WorldRoot/Main");
    auto fields = info->record.Write(info->self(*board));
    EXPECT_EQ(fields["ball"].get<std::string>(), "WorldRoot/Ball");
    EXPECT_EQ(fields["other"].get<std::string>(), "WorldRoot/Second");
    EXPECT_EQ(fields["spots"][0]["levels"].get<std::vector<int>>(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(fields["mode"].get<int>(), 2);
}

}  // namespace
