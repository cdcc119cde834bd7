#include "generators/GeneratorParticle.h"

#include "generators/Processes.h"

#include <algorithm>

ProcessList::ProcessList(const ProcessList& other)
{
    items_.reserve(other.count_);
    for (size_t i = 0; i < other.count_; ++i)
        items_.push_back(other.items_[i]->Clone());
    count_ = other.count_;
}

ProcessList& ProcessList::operator=(const ProcessList& other)
{
    if (this != &other)
        *this = ProcessList(other);
    return *this;
}

ProcessList::~ProcessList() = default;

PProcess& ProcessList::Append(std::unique_ptr<PProcess> process)
{
    // A spare of another kind makes way.
    if (count_ < items_.size())
        items_[count_] = std::move(process);
    else
        items_.push_back(std::move(process));
    return *items_[count_++];
}

void GeneratorParticle::Restart(const D3DXVECTOR3& at)
{
    position = previousPosition = at;
    channels = kDefaultChannels;
    processes.Clear();
}

bool GeneratorParticle::Step(float dt)
{
    bool alive = true;
    for (size_t i = 0; i < processes.size(); ++i)
        alive &= processes[i].Process(dt, *this);
    return alive;
}

GeneratorParticleList::GeneratorParticleList(const GeneratorParticleList& other)
    : items_(other.begin(), other.end()), count_(other.count_)
{
}

GeneratorParticleList& GeneratorParticleList::operator=(const GeneratorParticleList& other)
{
    if (this != &other)
        *this = GeneratorParticleList(other);
    return *this;
}

GeneratorParticle* GeneratorParticleList::Add(const D3DXVECTOR3& at)
{
    if (count_ == kMostParticles)
        return nullptr;
    if (count_ < items_.size())
        items_[count_].Restart(at);
    else
        items_.emplace_back(at);
    return &items_[count_++];
}

bool GeneratorParticleList::AddCopy(const GeneratorParticle& particle)
{
    if (count_ == kMostParticles)
        return false;
    if (count_ < items_.size())
        items_[count_] = particle;
    else
        items_.push_back(particle);
    ++count_;
    return true;
}

void GeneratorParticleList::Remove(size_t i)
{
    if (i >= count_)
        return;
    std::rotate(items_.begin() + i, items_.begin() + i + 1, items_.begin() + count_);
    --count_;
}

void StepParticleList(GeneratorParticleList& list, float dt)
{
    list.RemoveIf([dt](GeneratorParticle& particle) { return !particle.Step(dt); });
}
