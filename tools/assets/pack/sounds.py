"""Every sound the game plays, from one table: a sound's name (as the code plays it) maps to a
spoken line (festival's HTS voice), an effect recipe (sox) or the background tune. A name without an
entry gets a sound chosen by its pattern (a "speaking" line says its words, a "pour" pours, a
"drop" pops), so a new level sounds right before its lines are written. Everything is encoded
to mono MP3 by lame with fixed settings, and sox runs in its repeatable mode (noise from a fixed
seed), so regenerating writes the same bytes."""

import os
import re
import shutil
import subprocess
import tempfile
from concurrent.futures import ThreadPoolExecutor
from dataclasses import dataclass

RATE = 22050
TOOLS = ("text2wave", "sox", "lame")

# A natural, friendly voice: festival's statistical (HTS) female voice, a little slower than
# its own pace so a small child can follow, and lifted a few semitones to sound brighter.
VOICE = "(voice_cmu_us_slt_arctic_hts)"
PITCH = 200  # cents
TEMPO = 0.92


@dataclass(frozen=True)
class Say:
    text: str
    pitch: int = PITCH
    tempo: float = TEMPO


@dataclass(frozen=True)
class Effect:
    name: str
    params: tuple = ()  # (key, value) pairs handed to the recipe

    def chain(self):
        return EFFECTS[self.name](**dict(self.params))


@dataclass(frozen=True)
class Tune:
    pass


def say(text, pitch=PITCH, tempo=TEMPO):
    return Say(text, pitch, tempo)


def fx(name, **params):
    if name not in EFFECTS:
        raise ValueError(f"unknown effect {name!r} (known: {', '.join(sorted(EFFECTS))})")
    return Effect(name, tuple(sorted(params.items())))


def tune():
    return Tune()


# --- effect recipes ---------------------------------------------------------------------
# Each returns the sox effects that turn the null input into the sound (several chains joined
# by ":" play one after another). Durations are seconds; the loops (rubbing, pouring) are played
# looping by the game, so their ends are faded only briefly.

def _loop_edges(seconds):
    return f"fade t 0.03 {seconds} 0.03"


def click(pitch=1800):
    return f"synth 0.06 sine {pitch} sine {pitch * 2} remix - fade q 0 0.06 0.055"


def pop(pitch=700):
    return f"synth 0.16 sine {pitch}:{pitch // 3} fade q 0.005 0.16 0.14"


def thud(pitch=140):
    return (f"synth 0.25 sine {pitch}:{pitch // 2} brownnoise remix - lowpass 900 "
            f"fade q 0.003 0.25 0.22")


def clack(pitch=1100):
    # Two small pieces meeting: two short knocks, the second a little higher.
    def knock(p):
        return f"synth 0.05 sine {p} pinknoise remix - band {p} 600 fade q 0 0.05 0.045"
    return f"{knock(pitch)} pad 0 0.06 : {knock(int(pitch * 1.3))}"


def chime(root=15):
    # A rising major arpeggio; root in semitones from A4 (15 is C6).
    tones = " ".join(f"pluck %{root + i}" for i in (0, 4, 7, 12))
    return f"synth 1.6 {tones} delay 0 0.09 0.18 0.27 remix - reverb 30"


def sparkle(seconds=1.4, falling=False):
    notes = ["%3", "%7", "%10", "%14", "%17", "%19", "%22", "%24"]
    if falling:
        notes.reverse()
    step = seconds / (len(notes) + 4)
    tones = " ".join(f"pluck {n}" for n in notes)
    delays = " ".join(f"{i * step:.3f}" for i in range(len(notes)))
    return f"synth {seconds} {tones} delay {delays} remix - highpass 900 reverb 50"


def shutter():
    burst = "synth 0.04 whitenoise band 3000 2000 fade q 0 0.04 0.035"
    return f"{burst} pad 0 0.08 : {burst}"


def beep(pitch=880):
    return f"synth 0.12 square {pitch} lowpass 3000 fade q 0.005 0.12 0.05"


def brush(seconds=2.0, strokes=5):
    # Bristles on a floor: bright noise swelling with each stroke.
    return f"synth {seconds} pinknoise band 3500 2500 tremolo {strokes / seconds * 2:.2f} 80 {_loop_edges(seconds)}"


def rub(seconds=2.0, strokes=3):
    # A cloth on a hard surface: a duller, squeakier rub.
    return (f"synth {seconds} brownnoise sine 620 remix 1v0.9,2v0.08 band 900 700 "
            f"tremolo {strokes / seconds * 2:.2f} 90 {_loop_edges(seconds)}")


def pour(seconds=3.333, grain=2200):
    # Flour or seeds: a dry hiss with a fast grainy flutter.
    return f"synth {seconds} pinknoise lowpass {grain} tremolo 23 40 {_loop_edges(seconds)}"


def liquid(seconds=3.333):
    # Water into a bowl: low noise with a bubbling wobble.
    return (f"synth {seconds} brownnoise sine 300 remix 1v0.9,2v0.1 band 500 350 "
            f"tremolo 9 70 {_loop_edges(seconds)}")


def stir(seconds=2.2):
    return f"synth {seconds} brownnoise band 350 250 tremolo 2.6 90 {_loop_edges(seconds)}"


def scrape(seconds=1.0, pitch=1400):
    return f"synth {seconds} pinknoise band {pitch} 700 tremolo 1.5 60 fade t 0.05 {seconds} 0.2"


def spray(seconds=2.0):
    return f"synth {seconds} whitenoise highpass 1800 lowpass 7000 tremolo 14 15 {_loop_edges(seconds)}"


def saw(seconds=2.0, strokes=4):
    return (f"synth {seconds} pinknoise sawtooth 160 remix 1v0.8,2v0.2 band 2200 1800 "
            f"tremolo {strokes / seconds * 2:.2f} 95 {_loop_edges(seconds)}")


def hammer(hits=3, pitch=180):
    hit = f"synth 0.12 sine {pitch}:{pitch // 2} pinknoise remix - lowpass 1500 fade q 0.002 0.12 0.11"
    return " : ".join([f"{hit} pad 0 0.22"] * hits)


def snip(cuts=2):
    cut = "synth 0.07 whitenoise band 4500 1500 fade q 0 0.07 0.06"
    return " : ".join([f"{cut} pad 0 0.12"] * cuts)


def dig(seconds=1.6):
    return f"synth {seconds} brownnoise lowpass 600 tremolo 2.5 100 fade t 0.02 {seconds} 0.2"


def whoosh(seconds=0.6):
    return f"synth {seconds} pinknoise band 1200 900 fade h {seconds / 2:.2f} {seconds} {seconds / 2:.2f}"


def nope(pitch=520):
    # A soft "not yet": two gentle, falling notes, rounded off.
    def note(p, seconds):
        return f"synth {seconds} sine {p} lowpass 1500 fade h 0.02 {seconds} {seconds * 0.6:.2f}"
    return f"{note(pitch, 0.14)} : {note(int(pitch * 0.8), 0.2)}"


def tick(ticks=4, pitch=3200):
    one = f"synth 0.02 sine {pitch} fade q 0 0.02 0.018"
    return " : ".join([f"{one} pad 0 0.16"] * ticks)


EFFECTS = {f.__name__: f for f in (click, pop, thud, clack, chime, sparkle, shutter, beep, brush, rub,
                                   pour, liquid, stir, scrape, spray, saw, hammer, snip, dig, whoosh,
                                   nope, tick)}

# --- the table ----------------------------------------------------------------------------
# One entry per sound the code plays: its name exactly as played. A bare name ("bg.mp3") is
# found in assets/sounds/, so "welcome.mp3" and "sounds/welcome.mp3" are one file and one entry.

CHEERS = ["Great job!", "Well done!", "Super!", "Wow, yay!", "You did it!", "Good job!",
          "Awesome!", "Hooray!", "Fantastic!"]
DECORATION = ["Ooh, pretty!", "Nice choice!", "Lovely!", "Put it in its place!", "That looks great!"]

SOUNDS = {
    "bg.mp3": tune(),
    # menus
    "sounds/welcome.mp3": say("Welcome! Let's make the house shine!"),
    "sounds/selection.mp3": fx("click"),
    "sounds/game-mode-choose.mp3": say("Pick a room!"),
    # every level
    "sounds/completion.mp3": fx("chime"),
    "sounds/camera.mp3": fx("shutter"),
    "sounds/star-particles-2.mp3": fx("sparkle"),
    "sounds/tool/apply.mp3": fx("pop", pitch=900),
    # level-complete dialog
    "sounds/when-sparkles-drop.mp3": fx("sparkle", falling=True),
    "sounds/congratulation.mp3": say("Hooray! The room is all done!"),
    # a touch on something that is not on offer yet
    "sounds/not-yet.mp3": fx("nope"),
    # tools
    "sounds/tool/flour-pour.mp3": fx("pour"),
    "sounds/tool/pouring-liquid.mp3": fx("liquid"),
    "sounds/tool/mix.mp3": fx("stir"),
    "sounds/tool/drag.mp3": fx("scrape"),
    "sounds/tool/pencil-rub.mp3": fx("scrape", seconds=1.9, pitch=2400),
    "sounds/tool/shower.mp3": fx("spray", seconds=2.5),
    # level 1
    "sounds/level1/dust-clean.mp3": fx("brush"),
    "sounds/level1/colour-rubing.mp3": fx("rub"),
    "sounds/level1/put-in-basket.mp3": fx("pop"),
    "sounds/level1/dust-put-in-bin.mp3": fx("thud"),
    "sounds/level1/pieces-move.mp3": fx("clack"),
    "sounds/level1/press-button.mp3": fx("beep"),
    "sounds/level1/speaking/start.mp3": say("Hi there! Come into my living room!"),
    "sounds/level1/speaking/popup-come.mp3": say("Oh no!"),
    "sounds/popUp/1.mp3": say("This room is so messy! Let's clean it up together."),
    # every room's basket line (a room's own follows with guidance on)
    "sounds/level1/speaking/dustBin.mp3": say("Put these things into the basket!"),
    # level 2
    "sounds/level2/speaking/start.mp3": say("Hello! What a messy kitchen!"),
    "sounds/level1/saw.mp3": fx("saw", seconds=3.333),
    "sounds/level1/hammer.mp3": fx("hammer", hits=4),
    "sounds/level1/drop.mp3": fx("liquid", seconds=2.0),
    "sounds/level1/tab.mp3": fx("spray", seconds=2.5),
    "sounds/tool/drop.mp3": fx("pour", seconds=3.333, grain=900),
    # level 3
    # the greeting of levels 3 and 4 (a room's own follows with guidance on)
    "sounds/level3/speaking/start.mp3": say("Good morning! Let's tidy up!"),
    "sounds/tool/spray.mp3": fx("spray"),
    "sounds/tool/needle-sound.mp3": fx("tick", ticks=6, pitch=2600),
    # level 4 (its greeting is level 3's, above)
    "sounds/tool/cutter.mp3": fx("snip", cuts=3),
    "sounds/tool/digging-mud.mp3": fx("dig", seconds=2.0),
    "sounds/tool/seed-pouring.mp3": fx("pour", seconds=1.6, grain=3400),
    "sounds/tool/net.mp3": fx("liquid", seconds=2.0),
    "sounds/tool/rub.mp3": fx("rub", seconds=1.6, strokes=4),
    "sounds/when-finalized.mp3": fx("sparkle", seconds=2.0),
}
# the parents' gate, the leave check and the end of the whole game
NUMBERS = ["One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine"]
SOUNDS.update({
    "sounds/family/grownUps.mp3": say("For grown-ups: hold the big button, then tap the number you hear."),
    "sounds/family/leaveRoom.mp3": say("Leave the room?"),
    "sounds/family/starPop.mp3": fx("pop", pitch=1200),
    "sounds/family/wholeHouse.mp3": say("Hooray! You made the whole house shine! Every room is done!"),
})
SOUNDS.update({f"sounds/family/number{i + 1}.mp3": say(t + ".") for i, t in enumerate(NUMBERS)})
# What the girl says in each room: her greeting, where the room has one of its own, and the task
# of each stage as it begins ("sounds/levelN/speaking/KEY.mp3"; said again when a child is stuck).
ROOMS = {
    1: {  # the living room
        "basket": "Put the ball, the book, the teddy and the shoe into the basket!",
        "dust": "Take the brush and sweep up the dust!",
        "water": "Take the wiper and wipe up the water!",
        "spider": "Take the duster and brush away the spider's web!",
        "table": "Take the towel and wipe the table clean!",
        "piles": "Put each pile of dust into the bin of its colour!",
        "cement": "Pour the cement into the bowl!",
        "jug": "Now pour the water into the bowl!",
        "mix": "Tap the trowel to mix the cement!",
        "fill": "Spread the cement over the crack in the stairs!",
        "smooth": "Tap the trowel to make the stairs smooth!",
        "chair": "Put the chair back together!",
        "lamp": "Put the lamp back together!",
        "plant": "Take the watering can and water the plant!",
        "decorate": "Now make the living room pretty! Tap a button, then put a picture in its place!",
    },
    2: {  # the kitchen
        "basket": "Put the cup, the spoon, the pan and the box into the basket!",
        "dust": "Take the brush and sweep the kitchen floor!",
        "water": "Take the mop and wipe up the water!",
        "spider": "Take the duster and brush away the spider's web!",
        "table": "Take the cloth and wipe the counter clean!",
        "bottles": "Now put the bottles into the basket!",
        "fridge": "Take the sponge and clean the fridge!",
        "crack": "Take the paint brush and paint over the crack!",
        "saw": "Tap the saw to cut away the broken wood!",
        "nuts": "Put each nut into the hole of its colour!",
        "hammer": "Take the hammer and knock the nut in!",
        "soap": "Pour some soap on the plate!",
        "scrub": "Scrub the plate with the sponge!",
        "rinse": "Touch the tap to rinse the plate!",
        "glue": "Take the glue and mend the tap!",
        "decorate": "Now make the kitchen pretty! Tap a button, then put a picture in its place!",
    },
    3: {  # the bedroom
        "hello": "Good morning! My bedroom needs help!",
        "basket": "Put the ball, the sock, the doll and the shoe into the basket!",
        "dust": "Take the brush and sweep up the dust!",
        "water": "Take the mop and wipe up the water!",
        "spider": "Take the duster and brush away the spider's web!",
        "table": "Take the towel and wipe the desk clean!",
        "things": "Put each thing back in its place!",
        "shower": "Take the shower and wash the glass!",
        "sew": "Tap the needle to sew up the bed cover!",
        "mirror": "Put the mirror back together!",
        "vase": "Put the vase back together!",
        "decorate": "Now make the bedroom pretty! Tap a button, then put a picture in its place!",
    },
    4: {  # the garden
        "hello": "Hello! Welcome to my garden!",
        "basket": "Put the ball, the bucket, the kite and the spade into the basket!",
        "dust": "Take the broom and sweep the path!",
        "water": "Take the mop and wipe up the puddle!",
        "spider": "Take the duster and brush away the spider's web!",
        "table": "Take the cloth and wipe the garden table clean!",
        "trim": "Take the shears and trim the bush!",
        "trim-again": "Now trim the other bush!",
        "dig": "Tap the shovel to dig a hole!",
        "seeds": "Put some seeds into each hole!",
        "water-seeds": "Take the watering can and water the seeds!",
        "net": "Tap the net to fish out the leaves!",
        "sponge": "Take the sponge and clean the glass!",
        "pipe": "Tap the pipe to fill the tank with water!",
        "fish": "Put the fish back into the water!",
        "decorate": "Now make the garden pretty! Tap a button, then put a picture in its place!",
    },
}
SOUNDS.update({f"sounds/level{room}/speaking/{key}.mp3": say(text)
               for room, lines in ROOMS.items() for key, text in lines.items()})
SOUNDS.update({f"sounds/expressions/{i}.mp3": say(t, pitch=PITCH + 150) for i, t in enumerate(CHEERS)})
SOUNDS.update({f"sounds/DressUp/speaking/{i + 1}.mp3": say(t) for i, t in enumerate(DECORATION)})


# --- the fallback by name ---------------------------------------------------------------

def _words(name):
    stem = os.path.splitext(os.path.basename(name))[0]
    stem = re.sub(r"([a-z])([A-Z])", r"\1 \2", stem)
    return re.sub(r"[-_]+", " ", stem).strip()


FALLBACKS = [
    (r"/expressions/(\d+)\.mp3$", lambda m: say(CHEERS[int(m.group(1)) % len(CHEERS)], pitch=PITCH + 150)),
    (r"/speaking/start\.mp3$", lambda m: say("Hi there! Let's tidy up this room!")),
    (r"/speaking/|^sounds/popUp/", lambda m: say(_words(m.string) + "!")),
    (r"sparkle|star|final", lambda m: fx("sparkle")),
    (r"complet|congrat|win", lambda m: fx("chime")),
    (r"brush|clean|sweep", lambda m: fx("brush")),
    (r"rub|wipe|polish|towel|sponge", lambda m: fx("rub")),
    (r"liquid|water|jug", lambda m: fx("liquid")),
    (r"pour|seed|sand|flour", lambda m: fx("pour")),
    (r"shower|spray|splash", lambda m: fx("spray")),
    (r"saw", lambda m: fx("saw")),
    (r"hammer|knock|nail", lambda m: fx("hammer")),
    (r"cut|scissor|snip", lambda m: fx("snip")),
    (r"dig|mud|soil", lambda m: fx("dig")),
    (r"mix|stir", lambda m: fx("stir")),
    (r"needle|sew|tick", lambda m: fx("tick")),
    (r"net|swish|swing|whoosh", lambda m: fx("whoosh")),
    (r"drag|scrape|pencil", lambda m: fx("scrape")),
    (r"piece", lambda m: fx("clack")),
    (r"bin|thud|fall", lambda m: fx("thud")),
    (r"drop|put|basket|pop|apply", lambda m: fx("pop")),
    (r"press|button|beep", lambda m: fx("beep")),
    (r"camera|photo", lambda m: fx("shutter")),
]


def recipe(name):
    """The table's entry for a name, else the first fallback whose pattern the name matches,
    else a click. Returns (recipe, True when it came from the table)."""
    if name in SOUNDS:
        return SOUNDS[name], True
    for key, rec in SOUNDS.items():
        if path_of(key) == path_of(name):
            return rec, True
    for pattern, make in FALLBACKS:
        m = re.search(pattern, name, re.IGNORECASE)
        if m:
            return make(m), False
    return fx("click"), False


def path_of(name):
    """Where the game finds a sound: bare names resolve through the "sounds" search folder."""
    return name if "/" in name else os.path.join("sounds", name)


# --- the background tune ----------------------------------------------------------------
# Eight bars of a bouncy tune in C major at 120 beats a minute: a plucked melody over a soft
# chord and a bass, 16 s, which the game loops.

BEAT = 0.25  # an eighth note at 120 beats a minute
CHORDS = [("C3 G3", "C4 E4 G4"), ("G2 D3", "B3 D4 G4"), ("A2 E3", "C4 E4 A4"), ("F2 C3", "C4 F4 A4")] * 2
MELODY = [  # (note or None for a rest, eighths)
    ("E5", 1), ("G5", 1), ("C6", 2), ("G5", 1), ("E5", 1), ("G5", 2),
    ("D5", 1), ("G5", 1), ("B5", 2), ("A5", 1), ("G5", 1), ("D5", 2),
    ("C5", 1), ("E5", 1), ("A5", 2), ("G5", 1), ("E5", 1), ("C5", 2),
    ("F5", 1), ("A5", 1), ("C6", 2), ("A5", 1), ("G5", 1), ("F5", 2),
    ("E5", 1), ("G5", 1), ("C6", 2), ("D6", 1), ("C6", 1), ("G5", 2),
    ("D5", 1), ("G5", 1), ("B5", 2), ("A5", 1), ("B5", 1), ("D6", 2),
    ("C6", 1), ("A5", 1), ("E5", 2), ("G5", 1), ("A5", 1), ("C6", 2),
    ("A5", 1), ("G5", 1), ("F5", 1), ("E5", 1), ("D5", 2), (None, 2),
]


def _tune_parts():
    """sox effect lines for the melody, the chords and the bass, each as long as the tune."""
    melody = " : ".join(f"synth {n * BEAT} pluck {note} fade q 0.005 {n * BEAT} {n * BEAT * 0.6:.3f}"
                        if note else f"synth {n * BEAT} sine 0 vol 0" for note, n in MELODY)
    bar = 8 * BEAT
    chords = " : ".join(" : ".join(f"synth {2 * BEAT} " + " ".join(f"pluck {n}" for n in chord.split())
                                   + f" remix - fade q 0.01 {2 * BEAT} {BEAT}" for _ in range(4))
                        for _, chord in CHORDS)
    bass = " : ".join(f"synth {bar / 2} pluck {b} fade q 0.01 {bar / 2} {bar / 4}"
                      for pair, _ in CHORDS for b in pair.split())
    return melody, chords, bass


# --- rendering ----------------------------------------------------------------------------

def missing_tools():
    return [t for t in TOOLS if shutil.which(t) is None]


def _run(args):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def _sox_null(out, effects):
    _run(["sox", "-R", "-n", "-r", str(RATE), "-c", "1", "-b", "16", out] + effects.split())


# Peak levels in dB below full scale. The mixer adds what plays at once (music, a line and an
# effect often overlap), so each kind keeps headroom and their sum stays under full scale.
VOICE_PEAK, EFFECT_PEAK, MUSIC_PEAK = -4, -5, -12


def _render_wav(rec, tmp):
    raw = os.path.join(tmp, "raw.wav")
    final = os.path.join(tmp, "final.wav")
    if isinstance(rec, Say):
        text = os.path.join(tmp, "line.txt")
        with open(text, "w", encoding="utf-8") as f:
            f.write(rec.text + "\n")
        _run(["text2wave", "-eval", VOICE, "-o", raw, text])
        # A little room around the voice; the level's own waits follow the sound, not its length.
        post = (f"highpass 90 pitch {rec.pitch} tempo -s {rec.tempo} silence 1 0.02 -55d reverse "
                f"silence 1 0.02 -55d reverse pad 0.05 0.1 norm {VOICE_PEAK}")
    elif isinstance(rec, Effect):
        _sox_null(raw, rec.chain())
        post = f"norm {EFFECT_PEAK}"
    elif isinstance(rec, Tune):
        parts = []
        for i, line in enumerate(_tune_parts()):
            parts.append(os.path.join(tmp, f"part{i}.wav"))
            _sox_null(parts[-1], line)
        mixed = os.path.join(tmp, "mixed.wav")
        _run(["sox", "-R", "-m", "-v", "1.0", parts[0], "-v", "0.45", parts[1], "-v", "0.6", parts[2], mixed])
        raw = mixed
        # Under the voices: quieter than the spoken lines and effects.
        post = f"reverb 20 trim 0 16 norm {MUSIC_PEAK}"
    else:
        raise TypeError(f"not a sound recipe: {rec!r}")
    _run(["sox", "-R", raw, "-r", str(RATE), "-c", "1", "-b", "16", final] + post.split())
    return final


def render(name, rec, out):
    """Writes one sound to out/path_of(name)."""
    target = os.path.join(out, path_of(name))
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="bk-sound-") as tmp:
        wav = _render_wav(rec, tmp)
        # Constant bit rate, mono, no replay-gain scan and no tags: the same input always gives
        # the same bytes.
        _run(["lame", "--quiet", "--noreplaygain", "-m", "m", "--cbr", "-b", "48", "-q", "2", wav, target])
    return target


def by_file(names):
    """{file path: (name, recipe)}; table entries that resolve to one file must agree."""
    for a in SOUNDS:
        for b in SOUNDS:
            if a < b and path_of(a) == path_of(b) and SOUNDS[a] != SOUNDS[b]:
                raise ValueError(f"{a!r} and {b!r} are both {path_of(a)} but have different recipes")
    return {path_of(n): (n, recipe(n)[0]) for n in names}


def render_all(names, out, jobs=4):
    files = by_file(names)
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        return list(pool.map(lambda item: render(item[0], item[1], out), files.values()))
