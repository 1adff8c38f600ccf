/*
 * Narrows the framework's current skin details to the game's own class, sharing ownership and
 * keeping absent details distinct from a wrong class.
 */
#include "framework/ProjectApplicationDetails.h"

#include <typeinfo>

namespace kvx {

std::shared_ptr<ProjectApplicationDetails> ProjectApplicationDetails::CurrentDetails() {
    auto details = tavro::ApplicationDetails::CurrentDetails();
    if (!details) return nullptr;
    auto project = std::dynamic_pointer_cast<ProjectApplicationDetails>(details);
    if (!project) throw std::bad_cast();
    return project;
}

}  // namespace kvx
