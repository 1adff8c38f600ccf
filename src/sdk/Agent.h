#pragma once
// The one agent of a vendor SDK in the process, as the real SDKs keep theirs, replaceable by tests.

#include <memory>

namespace sdk {

template <class T>
std::shared_ptr<T>& AgentSlot() {
    static std::shared_ptr<T> agent = std::make_shared<T>();
    return agent;
}

template <class T>
T& AgentInstance() {
    return *AgentSlot<T>();
}

// A fresh agent; answers still on their way from the old one are dropped.
template <class T>
void ResetAgent() {
    AgentSlot<T>() = std::make_shared<T>();
}

}  // namespace sdk
