/*
 * Keeps particles in a ring of reusable records. Add and AddCopy refuse when the list is full,
 * take the record after the newest from NextRecord, and count it only once it is filled. Growing
 * moves the records, so a pointer from Add holds only until a later addition.
 */
#include "generators/GeneratorParticle.h"

#include <algorithm>

void GeneratorParticle::Restart(const D3DXVECTOR3& at)
{
    position = previousPosition = at;
    channels = kDefaultChannels;
    processes.Clear();
}

GeneratorParticleList::GeneratorParticleList(const GeneratorParticleList& other)
{
    items_.reserve(other.size());
    for (const GeneratorParticle& particle : other)
        items_.push_back(particle);
    count_ = other.size();
}

GeneratorParticleList& GeneratorParticleList::operator=(const GeneratorParticleList& other)
{
    if (this != &other)
        *this = GeneratorParticleList(other);
    return *this;
}

GeneratorParticle& GeneratorParticleList::NextRecord()
{
    if (count_ < items_.size())
        return items_[Wrap(first_ + count_)];
    // All in use: straighten the ring so that the new records can go at its end.
    std::rotate(items_.begin(), items_.begin() + first_, items_.end());
    first_ = 0;
    const size_t processes = count_ > 0 ? items_[count_ - 1].processes.size() : 0;
    // Grows by a quarter, by at least 1 and never past the limit: 100 records become 125, 3 become
    // 4 and 65000 become 65536. The clamp needs `count_` below `kMostParticles`, which both
    // callers check.
    items_.resize(count_ + std::clamp<size_t>(count_ / 4, 1, kMostParticles - count_));
    for (size_t i = count_; i < items_.size(); ++i)
        items_[i].processes.Reserve(processes);
    return items_[count_];
}

GeneratorParticle* GeneratorParticleList::Add(const D3DXVECTOR3& at)
{
    if (count_ == kMostParticles)
        return nullptr;
    GeneratorParticle& record = NextRecord();
    record.Restart(at);
    ++count_;
    return &record;
}

bool GeneratorParticleList::AddCopy(const GeneratorParticle& particle)
{
    if (count_ == kMostParticles)
        return false;
    // A copy made first, in case the particle is one of this list's own records.
    GeneratorParticle copy = particle;
    swap(NextRecord(), copy);
    ++count_;
    return true;
}

// Counts the particles as RemoveIf shows them, so an `i` past the end removes nothing.
void GeneratorParticleList::Remove(size_t i)
{
    size_t seen = 0;
    RemoveIf([&](const GeneratorParticle&) { return seen++ == i; });
}
