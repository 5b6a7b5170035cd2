"""Daylight and the view: the sun-position actor holding the directional light,
the sky light, the height fog and the player start."""
from .scene import Actor, Component, light_level

# Place and date the sun-position actor starts from (Ho Chi Minh City, June).
PLACE = dict(Latitude=10.82, Longitude=106.63, TimeZone=7.0, Year=2024, Month=6, Day=21, SolarTime=15.5)


def daylight(level, sun_pitch=-32.0, sun_yaw=200.0, sun_lux=10.0, sky=1.0, fog_density=0.006,
             sun_temperature=5600.0):
    """sun_pitch/sun_yaw give the direction the sunlight travels."""
    sun = Component("DirectionalLightComponent", "DirectionalLight", [], Intensity=light_level(sun_lux),
                    Temperature=sun_temperature, bUseTemperature=True, CastShadows=True, Mobility="Movable",
                    Rotation=[sun_pitch, sun_yaw, 0.0])
    level.add(Actor("SunPosition", "SunPosition", (0, 0, 800), (0, 0, 0), [], [sun], **PLACE))
    level.add(Actor("SkyLight", "SkyLight", (0, 0, 600), (0, 0, 0), [],
                    [Component("SkyLightComponent", "SkyLightComponent0", [], Intensity=light_level(sky), Mobility="Movable")]))
    level.add(Actor("ExponentialHeightFog", "ExponentialHeightFog", (0, 0, 0), (0, 0, 0), [],
                    [Component("ExponentialHeightFogComponent", "HeightFogComponent0", [], FogDensity=fog_density,
                               FogHeightFalloff=0.2, FogInscatteringLuminance=[0.55, 0.65, 0.8, 1.0],
                               FogMaxOpacity=1.0, StartDistance=300.0)]))


def player_start(level, location, yaw, pitch=-8.0):
    level.add(Actor("PlayerStart", "PlayerStart", location, (pitch, yaw, 0), [], []))
