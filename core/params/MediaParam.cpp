#include "core/params/MediaParam.h"

MediaParam::~MediaParam()
{
    for (MediaControl* control : controls_)
        control->OnDetach();
}

void MediaParam::RemoveControl(MediaControl* control)
{
    std::erase(controls_, control);
}

void MediaParam::NotifyControls(MediaControl* sender)
{
    // By index: a control may attach others while it reacts.
    for (size_t i = 0; i < controls_.size(); ++i) {
        if (controls_[i] != sender)
            controls_[i]->OnChange(sender);
    }
}
