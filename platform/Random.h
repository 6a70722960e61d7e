#pragma once

// Where the opening stones come from. By default the C library's generator
// seeded with the time in seconds, so two games started within the same
// second open alike; a test installs a source of its own to replay a game.
class CRandomSource {
public:
    virtual ~CRandomSource() = default;
    virtual void Seed() = 0;
    // A number in 0 .. n - 1.
    virtual int Below(int n) = 0;
};

// A source installed for the lifetime of the object, over the one installed
// before, which comes back when it ends.
class CScopedRandomSource : public CRandomSource {
public:
    CScopedRandomSource();
    ~CScopedRandomSource() override;
    CScopedRandomSource(const CScopedRandomSource&) = delete;
    CScopedRandomSource& operator=(const CScopedRandomSource&) = delete;

private:
    CRandomSource* m_previous;
};

// Through the installed source.
void SeedRandom();
int RandomBelow(int n);
