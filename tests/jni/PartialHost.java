// A host that offers only part of the bridge: getUniqueID is an instance method, hideAd takes
// the wrong argument type and loadAd throws, so only showAd is a plain success.
package hosttest;

public final class PartialHost {
    private PartialHost() {}

    public String getUniqueID() {
        Recorder.add("getUniqueID");
        return "never";
    }

    public static void loadAd(int slot) {
        Recorder.add("loadAd " + slot);
        throw new IllegalStateException("no ad network");
    }

    public static void showAd(int slot) {
        Recorder.add("showAd " + slot);
    }

    public static void hideAd(String slot) {
        Recorder.add("hideAd " + slot);
    }
}
